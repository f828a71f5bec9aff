// The Hall of Fame in the browser's storage: its bytes as base64 under one
// key, each store under a lock the page's tabs share, and a store that
// failed shown beside the picture (its bytes kept for Download scores)
// until one succeeds.
import { stderrLines } from './messages.js';

const scoreKey = 'gulpniks.hiscores';
export const scoreFileSize = 1740;

const storeFailedEl = document.getElementById('store-failed');
function showStoreFailed(on) {
  storeFailedEl.hidden = !on;
}

let storageWarned = false;
function warnStorage(what, err) {
  if (storageWarned) return;
  storageWarned = true;
  const line = `Gulpniks: ${what} (${(err && err.name) || err}); the Hall of Fame is not kept.`;
  console.warn(line);
  stderrLines.push(line);
}

export function toBase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x2000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x2000));
  return btoa(s);
}
function fromBase64(text) {
  const s = atob(text);
  const out = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
  return out;
}

// The stored bytes (at most the file's size), null when none are stored,
// undefined when the storage cannot be used.
export function loadStored() {
  let text;
  try {
    text = window.localStorage.getItem(scoreKey);
  } catch (err) {
    warnStorage('the browser storage is unavailable', err);
    showStoreFailed(true);
    return undefined;
  }
  if (text === null) return null;
  try {
    return fromBase64(text).subarray(0, scoreFileSize);
  } catch (err) {
    warnStorage('the stored Hall of Fame is damaged', err);
    return null;
  }
}

// The bytes of the last store that failed, kept for Download scores until
// a store succeeds.
let unstored = null;
export function unstoredScores() {
  return unstored;
}

// Stores the bytes under the lock (see requestLock); false when that did
// not come in time or the storage refuses them.
export function saveStored(bytes, lock) {
  if (lock && lock.refused) {
    warnStorage('another tab of the game kept the Hall of Fame locked', 'timeout');
    unstored = bytes;
    showStoreFailed(true);
    return false;
  }
  try {
    window.localStorage.setItem(scoreKey, toBase64(bytes));
  } catch (err) {
    warnStorage('the Hall of Fame cannot be saved in the browser storage', err);
    unstored = bytes;
    showStoreFailed(true);
    return false;
  }
  unstored = null;
  showStoreFailed(false);
  return true;
}

// Each store reads, merges and writes under a lock that every tab of the
// page takes for its stores, so that two tabs storing at once do not
// write over each other's names. localStorage promises no order between
// a write in one tab and a read in another: the lock is let go a moment
// after the write, in which the browser hands the new value to the other
// tabs' copies. Without the lock API (pages not served over https or
// from localhost, older browsers) the store goes on unlocked.
const lockName = scoreKey; // the lock is the key's
const lockWaitMs = 5000;
const lockSettleMs = 50;
let lockWarned = false;

// A request for the lock: held resolves once it is held, refused (it did
// not come in time) or not to be had; release() lets it go and resolves
// ended.
export function requestLock() {
  const lock = { refused: false };
  let letGo = null;
  let endIt;
  lock.ended = new Promise((resolve) => (endIt = resolve));
  lock.release = () => {
    if (letGo) setTimeout(letGo, lockSettleMs);
    letGo = null;
    endIt();
  };
  lock.held = new Promise((held) => {
    if (!navigator.locks) return held();
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), lockWaitMs);
    navigator.locks
      .request(lockName, { signal: abort.signal }, () => {
        clearTimeout(timer);
        held();
        return new Promise((release) => (letGo = release));
      })
      .catch((err) => {
        clearTimeout(timer);
        if (err && err.name === 'AbortError') {
          lock.refused = true;
        } else if (!lockWarned) {
          // A page being closed, or an origin that has no locks.
          lockWarned = true;
          console.warn(`Gulpniks: the Hall of Fame is stored without a lock (${(err && err.name) || err})`);
        }
        held();
      });
  });
  return lock;
}

// The program's stores: each between lockScores and unlockScores.
let gameLock = null;
export function lockScores() {
  gameLock = requestLock();
  return gameLock.held;
}
export function unlockScores() {
  gameLock.release();
  gameLock = null;
}
export function saveScores(bytes) {
  return saveStored(bytes, gameLock);
}
// Storage that cannot be used holds nothing: the game then saves as usual,
// and each failed store is shown.
export function loadScores() {
  const bytes = loadStored();
  return bytes === undefined ? null : bytes;
}
// Resolves once the program's store in progress, if any, has ended.
export function storeEnded() {
  return gameLock ? gameLock.ended : Promise.resolve();
}

// The grade last chosen in the options in this browser ("3" to "8"), or null.
const gradeKey = 'gulpniks.grade';
export function rememberedGrade() {
  try {
    const g = window.localStorage.getItem(gradeKey);
    return g !== null && /^[3-8]$/.test(g) ? g : null;
  } catch (err) {
    return null; // no storage: every start is at grade 3
  }
}
export function keepGrade(grade) {
  try {
    window.localStorage.setItem(gradeKey, String(grade));
  } catch (err) {
    warnStorage('the grade cannot be kept in the browser storage', err);
  }
}
