// The tests every engine runs (engine_cases.js), in webkit.
import { engineTests } from './engine_cases.js';

engineTests('webkit');
