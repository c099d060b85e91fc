// Reading a logo picture for an invoice tab: prepared as the factory's logos are (scaled, cut to its
// ink, PNG; loaded on first use). A picture that cannot be read gives null.
export { inkBox as contentBox } from '../../core/brand';

/** A logo from an image file, trimmed of its blank margins; null when it cannot be read. */
export async function readLogo(file: Blob): Promise<string | null> {
  try {
    const { prepareLogo } = await import('../brand/picture');
    return await prepareLogo(file);
  } catch {
    return null;
  }
}
