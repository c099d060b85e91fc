// Decoding a stored picture and making the smaller copy the login screen keeps in local storage.
// Kept apart from picture.ts (the owner's picture preparation, loaded with the settings cards), as
// every start of the program needs it.
import { fitSize } from '../../core/brand';

/** Why a file gave no picture: not a picture at all, or one the view cannot draw. */
export class PictureError extends Error {
  constructor(readonly reason: 'notPicture' | 'unsupported') {
    super(reason);
  }
}

/** Decodes a picture address; a picture the view cannot draw (or of no size) is refused. */
export function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () =>
      img.naturalWidth && img.naturalHeight ? resolve(img) : reject(new PictureError('unsupported'));
    img.onerror = () => reject(new PictureError('unsupported'));
    img.src = src;
  });
}

const sizeOf = (img: HTMLImageElement): { w: number; h: number } => ({
  w: img.naturalWidth,
  h: img.naturalHeight,
});

/**
 * A smaller copy of a stored picture (for local storage, which the document shares): longer side at
 * most `max`, as JPEG 0.82 on black or as PNG. A picture already small enough is kept as it is.
 */
export async function smallCopy(src: string, max: number, type: 'image/jpeg' | 'image/png'): Promise<string> {
  const img = await loadImage(src);
  const s = sizeOf(img);
  const fit = fitSize(s.w, s.h, max, 'long');
  if (fit.w === s.w && fit.h === s.h) return src;
  const c = document.createElement('canvas');
  c.width = fit.w;
  c.height = fit.h;
  const g = c.getContext('2d');
  if (!g) throw new PictureError('unsupported');
  if (type === 'image/jpeg') {
    g.fillStyle = '#000';
    g.fillRect(0, 0, fit.w, fit.h);
  }
  g.drawImage(img, 0, 0, fit.w, fit.h);
  return c.toDataURL(type, 0.82);
}
