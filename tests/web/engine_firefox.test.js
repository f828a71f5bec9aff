// The tests every engine runs (engine_cases.js), in firefox.
import { engineTests } from './engine_cases.js';

engineTests('firefox');
