"""The page on a touch screen, for the browser tests and the benchmark: a phone or a tablet as
Chromium's DevTools protocol emulates one (its size, pixel ratio, orientation and touch), touches
of one or more fingers, the page's touch controls found by their labels, and screenshots of the
picture alone."""

import os
import time

from browser_page import VIEWPORT

# Devices by their viewport in CSS pixels and their pixel ratio.
PHONE_PORTRAIT = (390, 844, 3)
PHONE_LANDSCAPE = (844, 390, 3)
TABLET_PORTRAIT = (820, 1180, 2)
TABLET_LANDSCAPE = (1180, 820, 2)

CANVAS_RECT = """const canvas = document.getElementById('screen');
  if (canvas === null) return null;
  const box = canvas.getBoundingClientRect();
  return [box.x, box.y, box.width, box.height];"""

# Every control of the page that shows, with its box: [what, label, x, y, width, height]; a touch
# key by its cap, the page's own buttons (sound, pads, full screen) by their ids.
CONTROLS = """const shown = [];
  for (const element of document.querySelectorAll(
      '.touch-key, .touch-pad, #controls:not([hidden]) button')) {
    const box = element.getBoundingClientRect();
    const cap = element.querySelector('.touch-cap');
    if (box.width > 0 && box.height > 0) {
      shown.push([element.className || element.id,
                  cap ? cap.textContent : element.className ? element.textContent : element.id,
                  box.x, box.y, box.width, box.height]);
    }
  }
  return shown;"""

# Each touch key shown: [its cap, the word under it ('' for none), its name for assistive
# technology, whether the word fits its button whole].
KEY_WORDS = """return Array.from(document.querySelectorAll('.touch-key'), (key) => {
    const word = key.querySelector('.touch-what');
    return [key.querySelector('.touch-cap').textContent, word ? word.textContent : '',
            key.getAttribute('aria-label'),
            word === null || word.scrollWidth <= word.clientWidth];
  });"""


def set_device(page, device, touch=True):
    """The viewport of a device, mobile, in the orientation its size gives; with touch, the page
    sees a touch screen (a coarse pointer) and may be touched."""
    width, height, ratio = device
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": touch, "maxTouchPoints": 5})
    orientation = ({"type": "landscapePrimary", "angle": 90} if width > height
                   else {"type": "portraitPrimary", "angle": 0})
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
        "screenWidth": width, "screenHeight": height, "screenOrientation": orientation})
    clip_to_picture(page)


def set_desktop(page):
    """Back to the desktop's viewport, with no touch."""
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    page.set_viewport(*VIEWPORT)


def clip_to_picture(page):
    """Screenshots of the canvas alone, which shows the picture and the border around it; the
    screen reader finds the picture in it as it finds it in a window."""
    time.sleep(0.2)  # the page's layout for the new size done
    rect = page.script(CANVAS_RECT)
    if rect is None:
        return  # no page open yet
    x, y, width, height = rect
    page.shot_clip = {"x": x, "y": y, "width": width, "height": height, "scale": 1}


def touch_down(page, points):
    """Fingers put down at the CSS pixels `points` (x, y), all at once, with ids from 1 on."""
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": "touchStart",
        "touchPoints": [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]})


def touch_up(page):
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchEnd", "touchPoints": []})


def tap(page, points):
    touch_down(page, points)
    touch_up(page)


def controls(page):
    return page.script(CONTROLS)


def key_words(page):
    return page.script(KEY_WORDS)


def labels(page):
    return [label for kind, label, *_ in controls(page) if "touch-key" in kind]


def centre_of(page, label):
    """The centre of the control with this label, or None."""
    for kind, shown, x, y, width, height in controls(page):
        if shown == label:
            return (x + width / 2, y + height / 2)
    return None


def wait_controls(page, wanted, timeout_s=5):
    """Waits until the page shows the buttons `wanted` (labels in order); the labels shown."""
    deadline = time.monotonic() + timeout_s
    while labels(page) != wanted and time.monotonic() < deadline:
        time.sleep(0.05)
    return labels(page)


def press(page, label):
    """Taps the button with this label with one finger; False if there is none."""
    where = centre_of(page, label)
    if where is None:
        page.log("FAIL: no button %r among %r" % (label, labels(page)))
        page.failures += 1
        return False
    tap(page, [where])
    return True


def overlap(a, b):
    """Whether boxes (x, y, width, height) share any area."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_clear_of_picture(page, name):
    """No control covers any of the canvas (the picture and its border) or another control, and
    every one is on the screen; the page's sound, remote play, pads and full-screen buttons among
    them."""
    canvas = page.script(CANVAS_RECT)
    screen_width, screen_height = page.script("return [innerWidth, innerHeight]")
    shown = controls(page)
    over, off, stacked = [], [], []
    for i, (_, label, *box) in enumerate(shown):
        if overlap(box, canvas):
            over.append(label)
        if box[0] < 0 or box[1] < 0 or box[0] + box[2] > screen_width or \
                box[1] + box[3] > screen_height:
            off.append(label)
        stacked += [[label, other] for _, other, *other_box in shown[i + 1:]
                    if overlap(box, other_box)]
    page.check(name + ": no control over the picture", [], over)
    page.check(name + ": every control on the screen", [], off)
    page.check(name + ": no control over another", [], stacked)
    page.check(name + ": the sound, remote play, pads and full-screen buttons shown",
               ["sound", "remote", "pads", "fullscreen"],
               [label for kind, label, *_ in shown if kind == label])


def save_page(page, name):
    """The whole page as the device shows it, for a person to look at."""
    with open(os.path.join(page.output_dir, name + ".png"), "wb") as shot:
        shot.write(page.driver.get_screenshot_as_png())
