import { afterAll } from 'vitest';
import { installSession } from '../src/data/store';
import { testSessionDeps } from './session';

// Screens reach the backend through the page's one session; each test file starts with its own.
installSession(testSessionDeps());

// Preact runs effects after the next frame, with a 100 ms timer as fallback. In a simulated page, let
// those timers run before the page is torn down, so none fires into a page that no longer exists.
if (typeof window !== 'undefined') afterAll(() => new Promise((done) => setTimeout(done, 250)));
