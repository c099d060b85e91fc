import { describe, expect, it } from 'vitest';
import { hubAddress } from './hubAddress';

describe('hubAddress', () => {
  it.each([
    ['http://192.168.1.20:8080', 'http://192.168.1.20:8080'],
    ['  https://hub.example.com/  ', 'https://hub.example.com'],
    ['HTTP://Factory-PC:8080/api/', 'http://factory-pc:8080/api'],
  ])('%j is the address %j', (typed, stored) => {
    expect(hubAddress(typed)).toBe(stored);
  });

  it.each([
    ['no scheme', '192.168.1.20:8080'],
    ['another scheme', 'ftp://hub.example.com'],
    ['a script', 'javascript:alert(1)'],
    ['a file', 'file:///etc/passwd'],
    ['a name and password inside', 'http://owner:secret@hub.example.com'],
    ['a query', 'http://hub.example.com/?x=1'],
    ['a fragment', 'http://hub.example.com/#a'],
    ['no host', 'http:///path'],
    ['spaces inside', 'http://hub example.com'],
    ['empty', ''],
    ['not a text', 42],
  ])('%s is refused', (_n, typed) => {
    expect(hubAddress(typed)).toBeNull();
  });
});
