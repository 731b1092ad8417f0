"""The named colours of every picture the art tools draw, as (red, green, blue)."""

# Faces
BACKGROUND = (255, 0, 255)  # cut away by the traced window outline
SKIN, SKIN_SHADE = (255, 233, 154), (246, 208, 122)  # overlays must sit on SKIN
EYE_WHITE = (255, 255, 255)  # the program's pupils must stay on it
OUT = (46, 30, 24)  # outlines
CHEEK = (255, 196, 146)
NOSE = (250, 214, 128)
HIGHLIGHT, GLINT, GOLD_GLINT = (255, 247, 214), (255, 246, 206), (255, 250, 200)
HAIR = (130, 78, 40)
RED, RED_DARK = (214, 44, 52), (160, 26, 36)  # Divo's bow tie
WHITE = (255, 255, 255)

# Overlays
INK = (22, 16, 16)
MOUTH_EDGE, MOUTH_INSIDE, TONGUE = (74, 24, 22), (112, 28, 34), (222, 98, 98)
TOOTH, TOOTH_GAP = (255, 255, 255), (168, 168, 172)
LINE_BROWN = (124, 62, 34)
CREASE = (184, 110, 52)

# About pictures and icon
SILVER = (192, 192, 192)
MOUTH = (150, 40, 44)
PUPIL = (16, 12, 12)
OFF_WHITE = (246, 246, 242)  # white is the About pictures' transparent colour
SUIT, SUIT_DARK = (72, 84, 168), (50, 58, 124)
SHOE = (60, 40, 34)
CLEAR = None  # transparent icon pixel

# Preview
DESKTOP = (58, 110, 165)
