'use strict';
// Runs in the page: decodes a base64 PNG there and samples it as the desktop's windowed test does,
// every 8 pixels: how many samples differ from the top-left one, the share of blue sky in the top
// quarter and of grey asphalt in the middle of the lowest quarter.
async function pictureCheck(base64) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const { data, width, height } = context.getImageData(0, 0, bitmap.width, bitmap.height);
  const at = (x, y) => data.subarray((y * width + x) * 4, (y * width + x) * 4 + 4);
  const first = at(0, 0);
  let distinct = 0, road = 0, roadSamples = 0, sky = 0, skySamples = 0;
  for (let y = 0; y < height; y += 8) {
    for (let x = 0; x < width; x += 8) {
      const p = at(x, y);
      distinct += Math.abs(p[0] - first[0]) + Math.abs(p[1] - first[1]) + Math.abs(p[2] - first[2]) > 30;
      const grey = Math.max(p[0], p[1], p[2]) - Math.min(p[0], p[1], p[2]) < 24 && p[0] < 170;
      const blue = p[2] > p[0] + 20 && p[2] > 150;
      if (y > height * 3 / 4 && x > width * 2 / 5 && x < width * 3 / 5) {
        ++roadSamples;
        road += grey;
      }
      if (y < height / 4) {
        ++skySamples;
        sky += blue;
      }
    }
  }
  return { width, height, distinct, roadLike: road / Math.max(roadSamples, 1), skyLike: sky / Math.max(skySamples, 1) };
}

// Runs in the page: a file of its file system as base64, in pieces small enough for apply().
function fileBase64(file) {
  const bytes = FS.readFile(file);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

module.exports = { pictureCheck, fileBase64 };
