// Offline: the service worker keeps the page's files. It is registered
// once the game shows, so that its fetches do not hold up the start.
import { afterFirstFrame } from './state.js';

function register() {
  // The worker is checked for a new build on every load, never from the
  // HTTP cache; a new one takes over, so that the next load is the new build.
  navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(
    // Offline, or the server away: the copy kept is in use, as it should be.
    (reg) => reg.update().catch((err) => console.info(`Gulpniks: the offline copy is in use (${err})`)),
    (err) => console.warn(`Gulpniks: no offline copy (${err})`),
  );
}
if ('serviceWorker' in navigator && location.protocol !== 'file:') afterFirstFrame(register);
