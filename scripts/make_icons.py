#!/usr/bin/env python3
"""Draws the program's menu, status and message icons as small PNG files (standard library only).

Run from the checkout: python3 scripts/make_icons.py. The pictures are committed under app/icons/;
rerun only to change them."""
import os, struct, zlib

OUT = os.path.join(os.path.dirname(__file__), '..', 'app', 'icons')

FONT = {  # 3x5 digits and a few letters
    '0': ['111', '101', '101', '101', '111'], '1': ['010', '110', '010', '010', '111'],
    '2': ['111', '001', '111', '100', '111'], '3': ['111', '001', '111', '001', '111'],
    '4': ['101', '101', '111', '001', '001'], '5': ['111', '100', '111', '001', '111'],
    '6': ['111', '100', '111', '101', '111'], '7': ['111', '001', '010', '010', '010'],
    '8': ['111', '101', '111', '101', '111'], '9': ['111', '101', '111', '001', '111'],
    'i': ['010', '000', '010', '010', '010'], 'x': ['101', '101', '010', '101', '101'],
    '!': ['010', '010', '010', '000', '010'],
    'v': ['010', '010', '010', '111', '010'], '^': ['010', '111', '010', '010', '010'],
}

def png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(sum((list(pixels[y][x]) for x in range(w)), [])) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)

def canvas(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]

def disc(px, cx, cy, r, col, border):
    for y in range(len(px)):
        for x in range(len(px[0])):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= r - 1:
                px[y][x] = col
            elif d <= r:
                px[y][x] = border

def square(px, col, border):
    n = len(px)
    for y in range(1, n - 1):
        for x in range(1, n - 1):
            edge = x in (1, n - 2) or y in (1, n - 2)
            corner = (x in (1, n - 2)) and (y in (1, n - 2))
            if not corner:
                px[y][x] = border if edge else col

def text(px, s, x0, y0, scale, col):
    for i, ch in enumerate(s):
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            px[y0 + r * scale + dy][x0 + (i * 4 + c) * scale + dx] = col

GROUPS = {'01': ((60, 110, 200), (20, 50, 120)), '02': ((40, 160, 70), (15, 80, 30)),
          '03': ((230, 140, 30), (130, 70, 0)), '04': ((140, 70, 180), (70, 30, 100)),
          '05': ((20, 150, 150), (0, 80, 80)), '06': ((120, 120, 130), (50, 50, 60))}

MENU = ['0101-fileOpen', '0102-fileEmulate', '0103-fileSaveAs', '0104-fileExit', '0201-runVistrel',
        '0202-runAdcData', '0203-runStop', '0204-runFirmware', '0205-runGetBit', '0206-runLowPowerOn',
        '0207-runLowPowerOff', '0208-runDevInfo', '0209-runDeviceSelfTest', '0301-paramLoad',
        '0302-paramRead', '0303-paramUpdate', '0304-paramReadFull', '0305-paramLoadBlock',
        '0306-paramReadBlock', '0307-paramRestore', '0308-paramSave', '0309-paramPreset',
        '0310-vistrelParamUpdate', '0311-copyMagParameters', '0312-copyClbParameters',
        '0401-pluginsReadoutpane', '0402-pluginsEmbedded', '0501-convertReport',
        '0502-convertParamAmdToPrm', '0503-convertParamPrmToAmd', '0504-convertParamPrmToHdr',
        '0505-convertRecorderCdxToTxt', '0506-convertRecorderCpxToTxt', '0601-optionsTest',
        '0602-optionsDevices', '0603-optionsCorrection', '0604-optionsSensors', '0605-optionsMultimodes',
        '0606-optionsShotShockDetection', '0607-optionsMagneticDisturbance',
        '0608-optionsRollingCompensation', '0609-optionsMagAutoCalibration', '0610-optionsVrSensor',
        '0611-optionsUserDefinedData']

TABS = [('01-start', (40, 160, 70)), ('02-stop', (210, 30, 30)), ('05-request', (60, 110, 200)),
        ('06-write', (230, 140, 30)), ('07-fire', (200, 60, 20)), ('10-vg3d-clb', (140, 70, 180)),
        ('12-change-clb-type', (20, 150, 150)), ('14-satelliteOn', (40, 160, 70)),
        ('15-satelliteOff', (120, 120, 130)), ('16-bicycle-wheel', (140, 70, 180)),
        ('17-magnetometer', (20, 150, 150))]

def main():
    for sub in ('main-menu', 'status-icons', 'message-icons', 'button-icons', 'tabs-buttons'):
        os.makedirs(os.path.join(OUT, sub), exist_ok=True)
    white = (255, 255, 255, 255)
    for name in MENU:
        col, border = GROUPS[name[:2]]
        px = canvas(22, 22)
        square(px, col + (255,), border + (255,))
        text(px, name[2:4], 4, 6, 2, white)
        png(os.path.join(OUT, 'main-menu', name + '.png'), 22, 22, px)
    for name, col, glyph in (('01-optic-data', (60, 110, 200), None), ('02-warnings', (240, 200, 20), '!'),
                             ('03-failures', (210, 30, 30), 'x')):
        px = canvas(16, 16)
        disc(px, 8, 8, 7.5, col + (255,), tuple(c // 2 for c in col) + (255,))
        if glyph:
            text(px, glyph, 5, 3, 2, white)
        png(os.path.join(OUT, 'status-icons', name + '.png'), 16, 16, px)
    for name, col, glyph in (('01-info', (50, 110, 210), 'i'), ('02-error', (210, 30, 30), 'x')):
        px = canvas(32, 32)
        disc(px, 16, 16, 15.5, col + (255,), tuple(c // 2 for c in col) + (255,))
        text(px, glyph, 7, 6, 4, white)
        png(os.path.join(OUT, 'message-icons', name + '.png'), 32, 32, px)
    # Buttons that move data: an arrow into the device (write) or out of it (read).
    for name, col, glyph in (('03-writeData', (230, 140, 30), 'v'), ('04-readData', (40, 160, 70), '^')):
        px = canvas(22, 22)
        square(px, col + (255,), tuple(c // 2 for c in col) + (255,))
        text(px, glyph, 5, 1, 4, white)
        png(os.path.join(OUT, 'button-icons', name + '.png'), 22, 22, px)
    # The PPP seed buttons: store (into the device), restore (out of it), clear.
    for name, col, glyph in (('01-down', (230, 140, 30), 'v'), ('02-up', (40, 160, 70), '^'),
                             ('05-clear', (210, 30, 30), 'x')):
        px = canvas(22, 22)
        square(px, col + (255,), tuple(c // 2 for c in col) + (255,))
        text(px, glyph, 5, 1, 4, white)
        png(os.path.join(OUT, 'button-icons', name + '.png'), 22, 22, px)
    # The run tabs' tool-bar buttons: a tile in the colour of what they do, with their number.
    for name, col in TABS:
        px = canvas(32, 32)
        square(px, col + (255,), tuple(c // 2 for c in col) + (255,))
        text(px, name[:2], 5, 6, 3, white)
        png(os.path.join(OUT, 'tabs-buttons', name + '.png'), 32, 32, px)
    with open(os.path.join(OUT, '..', 'telvdesk.qrc'), 'w') as f:
        f.write('<RCC>\n')
        for sub in ('main-menu', 'status-icons', 'message-icons', 'button-icons', 'tabs-buttons'):
            f.write('  <qresource prefix="/%s">\n' % sub)
            for n in sorted(os.listdir(os.path.join(OUT, sub))):
                f.write('    <file alias="%s/%s">icons/%s/%s</file>\n' % (sub, n, sub, n))
            f.write('  </qresource>\n')
        f.write('</RCC>\n')

main()
