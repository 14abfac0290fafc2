// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not interlaced) into RGBA
// pixels, and the two measures the tests put on them.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  const sig = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== sig) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = prev ? prev[i] : 0;
      const c = prev && i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    rgba[p * 4] = rows[p * channels];
    rgba[p * 4 + 1] = rows[p * channels + 1];
    rgba[p * 4 + 2] = rows[p * channels + 2];
    rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// How many distinct colours (quantised to 5 bits a channel) the picture has, and the share of
// its most common one: a blank or a one-colour screen fails both.
export function colourSpread({ width, height, rgba }) {
  const counts = new Map();
  for (let p = 0; p < width * height; ++p) {
    const key = ((rgba[p * 4] >> 3) << 10) | ((rgba[p * 4 + 1] >> 3) << 5) | (rgba[p * 4 + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let top = 0;
  for (const n of counts.values()) top = Math.max(top, n);
  return { colours: counts.size, topShare: top / (width * height) };
}

// The depth in pixels of the black bands at each edge: whole rows (or columns) in which no
// pixel is brighter than `dark`.
export function blackBands({ width, height, rgba }, dark = 8) {
  const isDark = (x, y) => {
    const i = (y * width + x) * 4;
    return rgba[i] <= dark && rgba[i + 1] <= dark && rgba[i + 2] <= dark;
  };
  const rowDark = (y) => { for (let x = 0; x < width; ++x) if (!isDark(x, y)) return false; return true; };
  const colDark = (x) => { for (let y = 0; y < height; ++y) if (!isDark(x, y)) return false; return true; };
  const count = (n, dark1) => { let k = 0; while (k < n && dark1(k)) ++k; return k; };
  return {
    top: count(height, (k) => rowDark(k)),
    bottom: count(height, (k) => rowDark(height - 1 - k)),
    left: count(width, (k) => colDark(k)),
    right: count(width, (k) => colDark(width - 1 - k)),
  };
}

// The share of pixels in a rectangle that differ between two pictures of one size by more
// than `tolerance` in any channel.
export function regionDifference(a, b, rect, tolerance = 24) {
  let differ = 0, total = 0;
  for (let y = Math.max(0, rect.y); y < Math.min(a.height, rect.y + rect.h); ++y) {
    for (let x = Math.max(0, rect.x); x < Math.min(a.width, rect.x + rect.w); ++x) {
      const i = (y * a.width + x) * 4;
      ++total;
      if (Math.abs(a.rgba[i] - b.rgba[i]) > tolerance || Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) > tolerance ||
          Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > tolerance) ++differ;
    }
  }
  return total ? differ / total : 0;
}
