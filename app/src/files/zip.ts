// ZIP containers, as far as spreadsheet files need them: reading chosen entries of a file (stored or
// raw-deflate, inflated by the platform's DecompressionStream) and writing stored entries.
//
// A damaged or hostile file must end in a reading error, never in a frozen window: offsets are
// checked against the file, inflating stops at a bound of bytes per entry and for the whole file,
// and the number of entries walked is bounded.

/** Why a file cannot be read: not a ZIP / damaged, or the platform has no raw-deflate. */
export class ZipError extends Error {
  constructor(readonly why: 'bad' | 'nodeflate') {
    super(why);
  }
}

let table: Uint32Array | null = null;

/** CRC-32 of the ZIP standard (polynomial 0xEDB88320, reflected, initial and final inversion). */
export function crc32(bytes: Uint8Array): number {
  if (!table) {
    table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

/** One entry to write: its name (UTF-8) and its bytes. */
export interface ZipEntry {
  name: string;
  data: Uint8Array;
}

// DOS date of 1980-01-01 (year 0 from 1980, month 1, day 1), time 00:00.
const DOS_DATE = (0 << 9) | (1 << 5) | 1;
const UTF8_NAMES = 0x0800;

/** A ZIP file of stored (uncompressed) entries with UTF-8 names, in the given order. */
export function writeZip(entries: ZipEntry[]): Uint8Array {
  const enc = new TextEncoder();
  const locals: Uint8Array[] = [];
  const centrals: Uint8Array[] = [];
  let offset = 0;
  for (const e of entries) {
    const name = enc.encode(e.name);
    const crc = crc32(e.data);
    const local = new Uint8Array(30 + name.length);
    const lv = new DataView(local.buffer);
    lv.setUint32(0, 0x04034b50, true);
    lv.setUint16(4, 20, true);
    lv.setUint16(6, UTF8_NAMES, true);
    lv.setUint16(8, 0, true); // stored
    lv.setUint16(10, 0, true); // time
    lv.setUint16(12, DOS_DATE, true);
    lv.setUint32(14, crc, true);
    lv.setUint32(18, e.data.length, true);
    lv.setUint32(22, e.data.length, true);
    lv.setUint16(26, name.length, true);
    lv.setUint16(28, 0, true);
    local.set(name, 30);
    const central = new Uint8Array(46 + name.length);
    const cv = new DataView(central.buffer);
    cv.setUint32(0, 0x02014b50, true);
    cv.setUint16(4, 20, true); // made by
    cv.setUint16(6, 20, true); // needed
    cv.setUint16(8, UTF8_NAMES, true);
    cv.setUint16(10, 0, true);
    cv.setUint16(12, 0, true);
    cv.setUint16(14, DOS_DATE, true);
    cv.setUint32(16, crc, true);
    cv.setUint32(20, e.data.length, true);
    cv.setUint32(24, e.data.length, true);
    cv.setUint16(28, name.length, true);
    cv.setUint32(42, offset, true);
    central.set(name, 46);
    locals.push(local, e.data);
    centrals.push(central);
    offset += local.length + e.data.length;
  }
  const dirSize = centrals.reduce((s, c) => s + c.length, 0);
  const end = new Uint8Array(22);
  const ev = new DataView(end.buffer);
  ev.setUint32(0, 0x06054b50, true);
  ev.setUint16(8, entries.length, true);
  ev.setUint16(10, entries.length, true);
  ev.setUint32(12, dirSize, true);
  ev.setUint32(16, offset, true);
  const out = new Uint8Array(offset + dirSize + 22);
  let at = 0;
  for (const part of [...locals, ...centrals, end]) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

/** Bounds on what reading one file may cost. */
export interface ZipLimits {
  /** inflated bytes of one entry */
  entry: number;
  /** inflated bytes of all entries read */
  total: number;
  /** entries in the central directory */
  entries: number;
}

export const LIMITS: ZipLimits = { entry: 64 << 20, total: 128 << 20, entries: 10_000 };

const END_SEARCH = 70_000;

/** Whether the platform can inflate raw-deflate data. */
export function hasDeflate(): boolean {
  try {
    return typeof DecompressionStream === 'function' && !!new DecompressionStream('deflate-raw');
  } catch {
    return false;
  }
}

async function inflate(data: Uint8Array, limit: number): Promise<Uint8Array> {
  const source = new ReadableStream<Uint8Array>({
    start(c) {
      c.enqueue(data);
      c.close();
    },
  });
  const stream = source.pipeThrough(
    new DecompressionStream('deflate-raw') as ReadableWritablePair<Uint8Array, Uint8Array>,
  );
  const reader = stream.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) throw new ZipError('bad');
      chunks.push(value);
    }
  } catch (e) {
    void reader.cancel().catch(() => {});
    throw e instanceof ZipError ? e : new ZipError('bad');
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}

/**
 * The entries of a ZIP file whose names `want` accepts, by name. Fails with ZipError('bad') for a
 * file that is not a ZIP, is damaged or inflates beyond the limits, and with ZipError('nodeflate')
 * when a compressed entry is wanted and the platform cannot inflate.
 */
export async function readZip(
  bytes: Uint8Array,
  want: (name: string) => boolean,
  limits: ZipLimits = LIMITS,
): Promise<Map<string, Uint8Array>> {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const u16 = (at: number) => view.getUint16(at, true);
  const u32 = (at: number) => view.getUint32(at, true);
  let end = -1;
  const stop = Math.max(0, bytes.length - 22 - END_SEARCH);
  for (let i = bytes.length - 22; i >= stop; i--) {
    if (u32(i) === 0x06054b50) {
      end = i;
      break;
    }
  }
  if (end < 0) throw new ZipError('bad');
  const count = u16(end + 10);
  let at = u32(end + 16);
  if (count > limits.entries) throw new ZipError('bad');
  const dec = new TextDecoder();
  const out = new Map<string, Uint8Array>();
  let total = 0;
  for (let n = 0; n < count; n++) {
    if (at + 46 > bytes.length || u32(at) !== 0x02014b50) throw new ZipError('bad');
    const method = u16(at + 10);
    const csize = u32(at + 20);
    const usize = u32(at + 24);
    const nameLen = u16(at + 28);
    const extraLen = u16(at + 30);
    const commentLen = u16(at + 32);
    const local = u32(at + 42);
    if (at + 46 + nameLen > bytes.length) throw new ZipError('bad');
    const name = dec.decode(bytes.subarray(at + 46, at + 46 + nameLen));
    at += 46 + nameLen + extraLen + commentLen;
    if (!want(name)) continue;
    if (local + 30 > bytes.length || u32(local) !== 0x04034b50) throw new ZipError('bad');
    const start = local + 30 + u16(local + 26) + u16(local + 28);
    if (start + csize > bytes.length) throw new ZipError('bad');
    const raw = bytes.subarray(start, start + csize);
    let data: Uint8Array;
    if (method === 0) data = raw;
    else if (method === 8) {
      if (!hasDeflate()) throw new ZipError('nodeflate');
      if (usize > limits.entry) throw new ZipError('bad');
      data = await inflate(raw, Math.min(limits.entry, limits.total - total));
    } else throw new ZipError('bad');
    total += data.length;
    if (total > limits.total) throw new ZipError('bad');
    out.set(name, data);
  }
  return out;
}
