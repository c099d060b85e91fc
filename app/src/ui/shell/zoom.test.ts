// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { startZoom } from './zoom';

// The zoom of the root element follows the window, but a dragged window's burst of resize events
// costs one layout pass per frame, not one per event.

describe('page zoom on the root element', () => {
  afterEach(() => vi.restoreAllMocks());

  it('is worked out once per frame however many resize and "fa-size" events come', () => {
    document.body.innerHTML = '<div id="app"></div>';
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((cb) => frames.push(cb));
    const width = vi.spyOn(document.documentElement, 'clientWidth', 'get').mockReturnValue(1000);
    startZoom();
    const app = document.getElementById('app')!;
    expect(app.style.zoom).toBe('1.316'); // 1000 / 760 at medium size

    width.mockClear();
    for (let i = 0; i < 20; i++) window.dispatchEvent(new Event(i % 2 ? 'resize' : 'fa-size'));
    expect(frames).toHaveLength(1);
    expect(width).not.toHaveBeenCalled();
    width.mockReturnValue(400);
    frames.shift()!(0);
    expect(app.style.zoom).toBe('0.769'); // 400 / 520
    const reads = width.mock.calls.length;
    window.dispatchEvent(new Event('resize'));
    expect(frames).toHaveLength(1); // the next burst gets its own frame
    expect(width.mock.calls.length).toBe(reads);
  });

  it('Ctrl + / Ctrl − / Ctrl 0 step the zoom on top of the computed one', () => {
    const app = document.getElementById('app')!;
    const key = (k: string) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, ctrlKey: true }));
    vi.spyOn(document.documentElement, 'clientWidth', 'get').mockReturnValue(1000);
    key('=');
    expect(Number(app.style.zoom)).toBeCloseTo(1.316 * 1.1, 2);
    key('-');
    key('-');
    expect(Number(app.style.zoom)).toBeCloseTo(1.316 * 0.9, 2);
    expect(localStorage.getItem('fa-uzoom')).toBe('0.9');
    key('0');
    expect(app.style.zoom).toBe('1.316');
    expect(localStorage.getItem('fa-uzoom')).toBeNull();
  });
});
