// What a Hall of Fame file from the game looks like: 1740 bytes, 60
// records of a name (at most 13 characters from space to lower-case z,
// ended by a zero byte) and a score (what play gives: 0 or more, in steps
// of 50), each game's table in order of falling score. Load scores takes
// nothing else, so that a wrong file cannot spoil a class's tables.
import { scoreFileSize } from './storage.js';

const records = 60;
const recordSize = 29;
const nameSize = 25;
const nameMax = 13;
const ranks = 10;
const scoreStep = 50;
const defaultNames = ['Avery B', 'Robin F', 'Jo H', 'Cy M', 'Robin T', 'Sasha K', 'Devon K', 'Elena V', 'Quinn V', 'Quinn W'];
const defaultScore = (rank) => 1100 - 100 * rank; // rank from 1

function nameAt(bytes, at) {
  let end = at;
  while (end < at + nameSize && bytes[end] !== 0) ++end;
  if (end - at > nameMax) return null;
  let name = '';
  for (let i = at; i < end; ++i) {
    if (bytes[i] < 32 || bytes[i] > 122) return null;
    name += String.fromCharCode(bytes[i]);
  }
  return name;
}

// The tables of a score file: [game 0..5][rank 0..9] of { name, score },
// or { error } saying why the bytes are no Hall of Fame.
export function readTables(bytes) {
  if (bytes.length !== scoreFileSize)
    return { error: `it has ${bytes.length} bytes, and a Hall of Fame has ${scoreFileSize}` };
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tables = [];
  for (let r = 0; r < records; ++r) {
    const at = r * recordSize;
    const name = nameAt(bytes, at);
    if (name === null) return { error: `record ${r + 1} holds no name the game could have written` };
    const score = view.getInt32(at + nameSize, true);
    if (score < 0 || score % scoreStep !== 0)
      return { error: `record ${r + 1} holds a score (${score}) that no game gives` };
    const rank = r % ranks;
    if (rank === 0) tables.push([]);
    else if (score > tables.at(-1)[rank - 1].score)
      return { error: `its tables are not in order of falling score (record ${r + 1})` };
    tables.at(-1).push({ name, score });
  }
  return { tables };
}

// How many entries of stored bytes players made: those that are neither
// empty nor the defaults of their rank (read as the game reads them).
export function playerEntries(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let n = 0;
  for (let r = 0; (r + 1) * recordSize <= bytes.length && r < records; ++r) {
    const at = r * recordSize;
    let end = at;
    while (end < at + nameSize - 1 && bytes[end] !== 0) ++end;
    const name = String.fromCharCode(...bytes.subarray(at, end));
    const score = view.getInt32(at + nameSize, true);
    const rank = r % ranks;
    if (name !== '' && !(name === defaultNames[rank] && score === defaultScore(rank + 1))) ++n;
  }
  return n;
}

// The tables as the game shows them, read as the game reads stored bytes
// (a name up to its zero byte, at most 24 bytes; a byte no table shows as
// text as "?"): [game 0..5][rank 0..9] of { name, score }.
export function shownTables(bytes) {
  const full = new Uint8Array(scoreFileSize);
  full.set(bytes.subarray(0, scoreFileSize));
  const view = new DataView(full.buffer);
  const tables = [];
  for (let r = 0; r < records; ++r) {
    const at = r * recordSize;
    let name = '';
    for (let i = at; i < at + nameSize - 1 && full[i] !== 0; ++i)
      name += full[i] >= 32 && full[i] < 127 ? String.fromCharCode(full[i]) : '?';
    if (r % ranks === 0) tables.push([]);
    tables.at(-1).push({ name, score: view.getInt32(at + nameSize, true) });
  }
  return tables;
}

// The tables a first game starts with.
export function defaultTables() {
  const table = defaultNames.map((name, i) => ({ name, score: defaultScore(i + 1) }));
  return Array.from({ length: 6 }, () => table);
}
