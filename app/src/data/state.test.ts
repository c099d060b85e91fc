import { describe, expect, it } from 'vitest';
import { emptyDoc } from '../core/doc';
import { drawnChange, type StoreState } from './state';

const state: StoreState = {
  status: 'ready',
  role: 'owner',
  user: '',
  fid: 1,
  factories: [],
  factoryName: '',
  doc: emptyDoc(),
  version: 3,
  msg: '',
  saving: false,
  switching: false,
};

describe('drawnChange', () => {
  it.each<[string, Partial<StoreState>, boolean]>([
    ['nothing changed', {}, false],
    ['only saving turned on', { saving: true }, false],
    ['a new document while saving', { saving: true, doc: emptyDoc() }, true],
    ['a save confirmed: new version, saving off', { version: 4, saving: false }, false],
    ['a message', { msg: 'x' }, true],
    ['the same values in new fields of a new state object', { factories: state.factories }, false],
  ])('%s → %s', (_, patch, drawn) => {
    expect(drawnChange(state, { ...state, ...patch })).toBe(drawn);
  });
});
