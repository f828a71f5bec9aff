// Starting the program (gulpniks.js, loaded after this script): its
// arguments from the query, its output, and in test mode the script it
// plays, fetched before it starts.
import { say, stderrLines } from './messages.js';
import { Gulp, canvas, params, program, testMode } from './state.js';
import { rememberedGrade } from './storage.js';

const args = [];
if (params.has('seed')) args.push('--seed', params.get('seed'));
// The address's grade (a class's link), else the one last chosen here.
const grade = params.has('grade') ? params.get('grade') : testMode ? null : rememberedGrade();
if (grade !== null) args.push('--grade', grade);
if (testMode) args.push('--script', params.get('script'));

function fetchScript() {
  if (!testMode) return;
  const url = params.get('script');
  addRunDependency('script');
  fetch(url)
    .then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
      return r.arrayBuffer();
    })
    .then((buf) => {
      Gulp.scriptBytes = new Uint8Array(buf);
      removeRunDependency('script');
    })
    .catch((err) => {
      const text = `Cannot load the script ${url}: ${err.message}`;
      console.error(text);
      window.gulpniksError = text;
      say(text, false);
    });
}

window.Module = {
  arguments: args,
  canvas,
  print: (line) => console.log(line),
  printErr: (line) => {
    console.error(line);
    stderrLines.push(line);
  },
  preRun: [fetchScript],
  onRuntimeInitialized: () => {
    program.running = true;
  },
};

// The wasm that index.html began to fetch and compile; where that failed
// (a server that sends .wasm with another type) it is fetched and compiled
// anew. The one-file page has its wasm inside the program instead.
const wasmFile = 'gulpniks.wasm';
function compileAnew() {
  return fetch(wasmFile, { credentials: 'same-origin' })
    .then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
      return r.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes));
}
function cannotStart(err) {
  const text = `The game cannot start: ${wasmFile} (${err.message || err})`;
  console.error(text);
  say(text, true);
}
// Emscripten's contract for instantiateWasm: return {} at once and hand the
// instance to receive once it exists. Newer Emscriptens (3.1.69) take what
// instantiateWasm returns as the program's exports, over what an earlier
// receive gave, so receive comes only after that return: once compiled, the
// instance is made in a microtask, which still runs in the task that loads
// the program, before the browser's next frame.
if (window.gulpniksWasm) {
  window.Module.instantiateWasm = (imports, receive) => {
    const compiled = window.gulpniksModule;
    if (compiled) {
      queueMicrotask(() => {
        try {
          receive(new WebAssembly.Instance(compiled, imports), compiled);
        } catch (err) {
          cannotStart(err);
        }
      });
      return {};
    }
    window.gulpniksWasm
      .catch(compileAnew)
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(cannotStart);
    return {};
  };
}
