// Preparing pictures for the document in the page: a file is decoded, drawn on a canvas at the size
// its use takes, and encoded as PNG or JPEG. The rules (sizes, the ink box, the checkerboard) are in
// core/brand.ts; this file only draws.
import { clearCheckerboard, fitSize, logoCrop, scaleBox, type Box, type Size } from '../../core/brand';
import { loadImage, PictureError } from './small';

export { PictureError };

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    r.readAsDataURL(file);
  });
}

/** The file as a picture, with its address as given. */
export async function readPicture(file: Blob): Promise<{ img: HTMLImageElement; src: string }> {
  if (!/^image\//i.test(file.type)) throw new PictureError('notPicture');
  let src: string;
  try {
    src = await readAsDataUrl(file);
  } catch {
    throw new PictureError('unsupported');
  }
  return { img: await loadImage(src), src };
}

function canvas(size: Size): { c: HTMLCanvasElement; g: CanvasRenderingContext2D } {
  const c = document.createElement('canvas');
  c.width = size.w;
  c.height = size.h;
  const g = c.getContext('2d');
  if (!g) throw new PictureError('unsupported');
  return { c, g };
}

const sizeOf = (img: HTMLImageElement | HTMLCanvasElement): Size =>
  img instanceof HTMLImageElement
    ? { w: img.naturalWidth, h: img.naturalHeight }
    : { w: img.width, h: img.height };

/** The picture drawn at `size`, on `fill` when given (JPEG has no transparency). */
function draw(
  src: HTMLImageElement | HTMLCanvasElement,
  size: Size,
  fill?: string,
  part?: Box,
): HTMLCanvasElement {
  const { c, g } = canvas(size);
  if (fill) {
    g.fillStyle = fill;
    g.fillRect(0, 0, size.w, size.h);
  }
  if (part) g.drawImage(src, part.x, part.y, part.w, part.h, 0, 0, size.w, size.h);
  else g.drawImage(src, 0, 0, size.w, size.h);
  return c;
}

const pixels = (c: HTMLCanvasElement) => c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;

/**
 * A logo: drawn at most 1400 px wide as PNG, its ink box found on a copy at most 700 px wide and,
 * carried back to the full picture, cut out. No ink, or ink that fills the picture, keeps the
 * 1400-px picture; a failure after decoding keeps the picture as given.
 */
export async function prepareLogo(file: Blob): Promise<string> {
  const { img, src } = await readPicture(file);
  try {
    const big = draw(img, fitSize(img.naturalWidth, img.naturalHeight, 1400, 'width'));
    const small = draw(big, fitSize(big.width, big.height, 700, 'width'));
    const box = logoCrop(pixels(small), small.width, small.height);
    if (!box) return big.toDataURL('image/png');
    const part = scaleBox(box, sizeOf(small), sizeOf(big));
    return draw(big, { w: part.w, h: part.h }, undefined, part).toDataURL('image/png');
  } catch {
    return src;
  }
}

/** A login background: longer side at most 1920 px, on black, JPEG at quality 0.82. */
export async function prepareBackground(file: Blob): Promise<string> {
  const { img } = await readPicture(file);
  const s = sizeOf(img);
  return draw(img, fitSize(s.w, s.h, 1920, 'long'), '#000').toDataURL('image/jpeg', 0.82);
}

/** The entry picture: longer side at most 1600 px; a PNG stays PNG, anything else JPEG 0.88 on black. */
export async function prepareEntry(file: Blob): Promise<string> {
  const { img } = await readPicture(file);
  const s = fitSize(img.naturalWidth, img.naturalHeight, 1600, 'long');
  return /^image\/png$/i.test(file.type)
    ? draw(img, s).toDataURL('image/png')
    : draw(img, s, '#000').toDataURL('image/jpeg', 0.88);
}

/** The decoration: longer side at most 600 px, a baked-in grey checkerboard cleared, PNG. */
export async function prepareOrnament(file: Blob): Promise<{ url: string; cleared: boolean }> {
  const { img } = await readPicture(file);
  const c = draw(img, fitSize(img.naturalWidth, img.naturalHeight, 600, 'long'));
  const out = clearCheckerboard(pixels(c), c.width, c.height);
  if (out) {
    const g = c.getContext('2d')!;
    const data = g.createImageData(c.width, c.height);
    data.data.set(out);
    g.putImageData(data, 0, 0);
  }
  return { url: c.toDataURL('image/png'), cleared: !!out };
}
