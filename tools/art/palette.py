"""The named colours of every picture the art tools draw, as (red, green, blue)."""
import collections

# Faces
BACKGROUND = (255, 0, 255)  # cut away by the traced window outline
SKIN, SKIN_SHADE = (255, 233, 154), (246, 208, 122)  # the yellow the overlays are drawn on
EYE_WHITE = (255, 255, 255)  # the program's pupils must stay on it
OUT = (46, 30, 24)  # outlines
CHEEK = (255, 196, 146)
NOSE = (250, 214, 128)
HIGHLIGHT, GLINT, GOLD_GLINT = (255, 247, 214), (255, 246, 206), (255, 250, 200)
HAIR = (130, 78, 40)
RED, RED_DARK = (214, 44, 52), (160, 26, 36)  # Divo's bow tie
WHITE = (255, 255, 255)


class Tone(collections.namedtuple('Tone', 'skin shade cheek nose glint mouth')):
    """A face's skin and what is drawn on it: shading, cheeks, nose and its glint, resting mouth.
    The program paints an opaque overlay's SKIN in the face's colour under the overlay's
    bottom-left corner, so a face's overlays must all sit on its plain `skin`."""


YELLOW = Tone(SKIN, SKIN_SHADE, CHEEK, NOSE, GLINT, (150, 80, 48))
PEACH = Tone((255, 218, 192), (240, 188, 160), (250, 166, 150), (246, 194, 166), (255, 240, 228), (168, 82, 66))
TAN = Tone((224, 164, 112), (198, 136, 88), (228, 126, 98), (208, 146, 96), (246, 206, 170), (128, 60, 40))
OLIVE = Tone((212, 184, 124), (186, 158, 100), (214, 146, 108), (188, 164, 108), (236, 222, 182), (118, 68, 42))
ROSE = Tone((255, 200, 208), (240, 172, 184), (255, 152, 168), (248, 180, 190), (255, 236, 240), (172, 68, 82))
GINGER = Tone((244, 164, 82), (222, 134, 58), (250, 140, 100), (246, 150, 150), (255, 214, 214), (124, 58, 30))
BROWN = Tone((160, 102, 66), (136, 84, 54), (180, 96, 80), (144, 90, 58), (200, 152, 120), (78, 34, 24))
DARK_BROWN = Tone((132, 84, 56), (108, 66, 44), (156, 92, 66), (116, 70, 46), (176, 126, 94), (120, 36, 40))

# Overlays
INK = (22, 16, 16)
MOUTH_EDGE, MOUTH_INSIDE, TONGUE = (74, 24, 22), (112, 28, 34), (222, 98, 98)
TOOTH, TOOTH_GAP = (255, 255, 255), (168, 168, 172)
LINE_BROWN = (92, 40, 26)
CREASE = (124, 62, 32)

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
