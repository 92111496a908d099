"""Changed pictures as a page shows them: on every one of the page's animation frames (as often as
the page is painted) boxes of a canvas are read back and each box counted when it differs from
what it showed on the frame before. The benchmarks count the page built to WebAssembly and the
VNC page with this one counter, so that both figures mean the same thing.

Reading back costs the page time of its own, so a box is read at half size: a change smaller
than that scale is rare here, as every pass of the moving sun changes the light on whole views.
"""
import time

SAMPLER_JS = """
const [selector, boxes] = arguments;
if (window.__changeSampler) window.__changeSampler.stop = true;
const source = document.querySelector(selector);
const state = {stop: false, frames: 0, boxes: boxes.map(box => {
  const b = box || [0, 0, source.width, source.height];
  const small = document.createElement('canvas');
  small.width = Math.max(1, Math.floor(b[2] / 2));
  small.height = Math.max(1, Math.floor(b[3] / 2));
  return {box: b, small: small, ctx: small.getContext('2d', {willReadFrequently: true}), last: null, changes: []};
})};
window.__changeSampler = state;
function sample() {
  if (state.stop) return;
  const now = performance.now();
  for (const s of state.boxes) {
    const [x, y, w, h] = s.box;
    s.ctx.drawImage(source, x, y, w, h, 0, 0, s.small.width, s.small.height);
    const data = new Uint32Array(s.ctx.getImageData(0, 0, s.small.width, s.small.height).data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
    if (s.last !== null && hash !== s.last) s.changes.push(now);
    s.last = hash;
  }
  state.frames++;
  requestAnimationFrame(sample);
}
requestAnimationFrame(sample);
"""

READ_JS = """
const s = window.__changeSampler;
return {now: performance.now(), frames: s ? s.frames : 0,
        changes: s ? s.boxes.map(b => b.changes.slice()) : []};
"""


def start(driver, selector, boxes=(None,)):
    """Starts counting the boxes ((x, y, width, height) in the canvas's own pixels, None for the
    whole canvas) of the canvas selector picks; a counter started before stops."""
    driver.execute_script(SAMPLER_JS, selector, [list(b) if b else None for b in boxes])


def read(driver):
    """{now: the page's clock in ms, frames: animation frames sampled, changes: per box, the
    page's clock at each change}."""
    return driver.execute_script(READ_JS)


def per_second(start_read, end_read):
    """Per box, the changes a second between two reads, and the page's frames a second."""
    span = (end_read["now"] - start_read["now"]) / 1000
    counts = [len([t for t in box if t > start_read["now"]]) / span for box in end_read["changes"]]
    return counts, (end_read["frames"] - start_read["frames"]) / span


def count(driver, selector, boxes, seconds, settle=1.0):
    """Changes a second of each box over seconds (after settle seconds for the first sample),
    and the page's frames a second."""
    start(driver, selector, boxes)
    time.sleep(settle)
    first = read(driver)
    time.sleep(seconds)
    return per_second(first, read(driver))
