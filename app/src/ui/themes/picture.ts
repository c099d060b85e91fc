// A picture file drawn small on a canvas, as the RGBA bytes the colour rules read.
import type { Pixels } from '../../core/pictureColours';

async function decode(file: Blob): Promise<CanvasImageSource & { width: number; height: number }> {
  if (typeof createImageBitmap === 'function') return createImageBitmap(file);
  const url = URL.createObjectURL(file);
  try {
    const img = new Image();
    img.src = url;
    await img.decode();
    return img;
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The picture at `w` × `h` pixels for each size asked; rejects when the file is not a picture. */
export async function pictureAt(file: Blob, sizes: number[]): Promise<Pixels[]> {
  if (file.type && !file.type.startsWith('image/')) throw new Error('not a picture');
  const img = await decode(file);
  return sizes.map((n) => {
    const c = document.createElement('canvas');
    c.width = n;
    c.height = n;
    const g = c.getContext('2d', { willReadFrequently: true });
    if (!g) throw new Error('no canvas');
    g.drawImage(img, 0, 0, n, n);
    return { data: g.getImageData(0, 0, n, n).data, width: n, height: n };
  });
}
