// The tests every engine runs (engine_cases.js), in chromium.
import { engineTests } from './engine_cases.js';

engineTests('chromium');
