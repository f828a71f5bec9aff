// Moving hiscores.dat between the desktop and the browser, and the
// session's recording for whoever looks after the game.
import { askQuit, askStore } from './asks.js';
import { focusGame } from './focus.js';
import { playerEntries, readTables } from './score_check.js';
import { loadStored, requestLock, saveStored, storeEnded, unstoredScores } from './storage.js';
import { Gulp, params } from './state.js';

// Offers the data as a file of this name to save.
function saveFile(data, type, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([data], { type }));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function downloadScores() {
  focusGame();
  askStore(); // what the game has now, stored or kept as unstored
  storeEnded().then(() => {
    const bytes = unstoredScores() || loadStored();
    if (!bytes) {
      alert(
        bytes === null
          ? 'No Hall of Fame has been saved in this browser yet.'
          : 'This browser cannot keep the Hall of Fame.',
      );
      return;
    }
    saveFile(bytes, 'application/octet-stream', 'hiscores.dat');
  });
}
document.getElementById('download').addEventListener('click', downloadScores);
document.getElementById('store-failed-download').addEventListener('click', downloadScores);

const recordingButton = document.getElementById('download-recording');
if (params.has('tools')) recordingButton.hidden = false;
recordingButton.addEventListener('click', () => {
  focusGame();
  if (!Gulp.recording) {
    alert('Nothing has been recorded yet.');
    return;
  }
  saveFile(Gulp.recording, 'text/plain', 'gulpniks-recording.txt');
});

const loadFile = document.getElementById('load-file');
document.getElementById('load').addEventListener('click', () => {
  loadFile.click();
  // The keys go to the game once the chooser closes, chosen or cancelled.
  focusGame();
});
loadFile.addEventListener('cancel', focusGame);
loadFile.addEventListener('change', () => {
  const f = loadFile.files[0];
  loadFile.value = '';
  focusGame();
  if (!f) return;
  f.arrayBuffer().then((buf) => {
    const bytes = new Uint8Array(buf);
    const loaded = readTables(bytes);
    if (loaded.error) {
      alert(
        `${f.name} is not a Hall of Fame of Gulpniks Tribute: ${loaded.error}.\n\n` +
          'The Hall of Fame in this browser stays as it is.',
      );
      return;
    }
    const stored = loadStored();
    const nowText = `${names(stored ? playerEntries(stored) : 0)} entered in play`;
    const question =
      `Replace the Hall of Fame in this browser (${nowText}) with the one in ${f.name} ` +
      `(${names(playerEntries(bytes))} entered in play)?\n\n` +
      'Cancel keeps the Hall of Fame in this browser as it is.';
    if (!confirm(question)) return;
    // The running game saves first; the file's bytes then replace its save.
    askQuit();
    const lock = requestLock();
    lock.held.then(() => {
      const ok = saveStored(bytes, lock);
      lock.release();
      if (!ok) {
        alert('This browser cannot keep the Hall of Fame.');
        return;
      }
      location.reload();
    });
  });
});

function names(n) {
  return n === 1 ? '1 name' : `${n} names`;
}
