// Reading a logo picture: the file is decoded, its blank margins (white or transparent) are cut
// away and the rest is kept as a PNG data URL. A picture that cannot be read gives null.

/** Is a pixel blank: nearly transparent, or nearly white. */
function blank(d: Uint8ClampedArray, i: number): boolean {
  return d[i + 3] < 16 || (d[i] > 245 && d[i + 1] > 245 && d[i + 2] > 245);
}

/** The smallest box around the pixels that are not blank, or null when all are blank. */
export function contentBox(
  data: Uint8ClampedArray,
  w: number,
  h: number,
): { x: number; y: number; w: number; h: number } | null {
  let top = h,
    left = w,
    right = -1,
    bottom = -1;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      if (!blank(data, (y * w + x) * 4)) {
        if (y < top) top = y;
        if (y > bottom) bottom = y;
        if (x < left) left = x;
        if (x > right) right = x;
      }
  if (right < 0) return null;
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    r.readAsDataURL(file);
  });
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = reject;
    img.src = src;
  });
}

/** A logo from an image file, trimmed of its blank margins; null when it cannot be read. */
export async function readLogo(file: Blob): Promise<string | null> {
  try {
    const img = await loadImage(await readAsDataUrl(file));
    const w = img.naturalWidth,
      h = img.naturalHeight;
    if (!w || !h) return null;
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.drawImage(img, 0, 0);
    const box = contentBox(ctx.getImageData(0, 0, w, h).data, w, h) ?? { x: 0, y: 0, w, h };
    const out = document.createElement('canvas');
    out.width = box.w;
    out.height = box.h;
    out.getContext('2d')!.drawImage(canvas, box.x, box.y, box.w, box.h, 0, 0, box.w, box.h);
    return out.toDataURL('image/png');
  } catch {
    return null;
  }
}
