#!/usr/bin/env python3
"""Writes the shipped screen set: one .ANS (code page 437 with ANSI colour) and one .ASC (plain
7-bit text) file per screen, into the art folder beside this script's folder.

Run it after changing a screen and commit the files it writes; the build only reads them.

Every screen is drawn on an 80 x 24 canvas of (character, attribute) cells and written row by
row, so the cursor ends at column 1 of the row after the last one drawn (the listing headers rely
on that). Rows never reach column 80, so no terminal wraps a line by itself. Where the door
writes over a screen (menu text, the login box, the message header lines, prompts) the canvas is
left blank; the comments at each screen say which region.
"""
import os
import sys

WIDTH, HEIGHT = 80, 24

# PC attributes: foreground in bits 0-3, background in bits 4-6.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
BRIGHT = 8
DARK_GREY = BRIGHT | BLACK
BRIGHT_BLUE = BRIGHT | BLUE
BRIGHT_CYAN = BRIGHT | CYAN
BRIGHT_WHITE = BRIGHT | GREY
BRIGHT_YELLOW = BRIGHT | BROWN


def on(fg, bg):
    return fg | (bg << 4)


ANSI_ORDER = [0, 4, 2, 6, 1, 5, 3, 7]  # PC colour number -> ANSI colour number

# Suit glyphs are control bytes in code page 437; the club (ENQ) is left out on purpose, because
# some terminals answer it with an answerback string that would arrive as keys.
SUITS = {"\u2665": 3, "\u2666": 4, "\u2660": 6}


class Canvas:
    def __init__(self):
        self.cells = [[(" ", GREY) for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def put(self, row, col, text, attr):
        """Writes text from (row, col), both from 1; text past column 79 is an error."""
        for i, ch in enumerate(text):
            c = col + i
            if not 1 <= c < WIDTH:
                raise ValueError(f"row {row}: {text!r} passes column 79")
            self.cells[row - 1][c - 1] = (ch, attr)

    def centre(self, row, text, attr):
        self.put(row, (WIDTH - len(text)) // 2, text, attr)

    def used_rows(self):
        rows = 0
        for r in range(HEIGHT):
            if any(ch != " " or attr >> 4 for ch, attr in self.cells[r]):
                rows = r + 1
        return rows

    def blank(self, row, first, last):
        """True when the cells of row from column first to last are untouched."""
        return all(self.cells[row - 1][c - 1][0] == " " for c in range(first, last + 1))


def sgr(attr):
    fg, bg = attr & 7, (attr >> 4) & 7
    codes = ["0"]
    if attr & BRIGHT:
        codes.append("1")
    codes.append(str(30 + ANSI_ORDER[fg]))
    if bg:
        codes.append(str(40 + ANSI_ORDER[bg]))
    return "\x1b[" + ";".join(codes) + "m"


def encode(text):
    out = bytearray()
    for ch in text:
        if ch in SUITS:
            out.append(SUITS[ch])
        else:
            out += ch.encode("cp437")
    return bytes(out)


def render_ansi(canvas, rows):
    out = bytearray()
    current = None
    for r in range(rows):
        cells = canvas.cells[r]
        last = max((i for i, (ch, attr) in enumerate(cells) if ch != " " or attr >> 4), default=-1)
        for ch, attr in cells[: last + 1]:
            # A blank needs only the right background.
            if ch == " " and current is not None and (current >> 4) == (attr >> 4):
                out += b" "
                continue
            if attr != current:
                out += sgr(attr).encode()
                current = attr
            out += encode(ch)
        if current is not None and current >> 4:
            out += sgr(GREY).encode()
            current = GREY
        out += b"\r\n"
    out += b"\x1b[0m"
    return bytes(out)


def render_ascii(canvas, rows):
    out = bytearray()
    for r in range(rows):
        line = "".join(ch for ch, _ in canvas.cells[r]).rstrip()
        data = line.encode("ascii")  # plain screens hold 7-bit text only
        out += data + b"\r\n"
    return bytes(out)


# --- Pieces every screen shares ----------------------------------------------------------------

# The name in block letters: 7 columns by 5 rows each, drawn with full blocks.
BLOCK_FONT = {
    "K": ["██   ██", "██  ██ ", "█████  ", "██  ██ ", "██   ██"],
    "E": ["███████", "██     ", "█████  ", "██     ", "███████"],
    "S": [" ██████", "██     ", " █████ ", "     ██", "██████ "],
    "T": ["███████", "  ███  ", "  ███  ", "  ███  ", "  ███  "],
    "R": ["██████ ", "██   ██", "██████ ", "██  ██ ", "██   ██"],
    "O": [" █████ ", "██   ██", "██   ██", "██   ██", " █████ "],
    "V": ["██   ██", "██   ██", "██   ██", " ██ ██ ", "  ███  "],
    "A": [" █████ ", "██   ██", "███████", "██   ██", "██   ██"],
}
LOGO_WIDTH = 8 * 7 + 7 * 2

# The same name for plain terminals, letter by letter in the style of a banner font.
ASCII_FONT = {
    "K": [" _  __", "| |/ /", "| ' / ", "| . \\ ", "|_|\\_\\"],
    "e": ["      ", "  ___ ", " / _ \\", "|  __/", " \\___|"],
    "s": ["     ", " ___ ", "/ __|", "\\__ \\", "|___/"],
    "t": [" _   ", "| |_ ", "| __|", "| |_ ", " \\__|"],
    "r": ["      ", " _ __ ", "| '__|", "| |   ", "|_|   "],
    "o": ["       ", "  ___  ", " / _ \\ ", "| (_) |", " \\___/ "],
    "v": ["       ", "__   __", "\\ \\ / /", " \\ V / ", "  \\_/  "],
    "a": ["       ", "  __ _ ", " / _` |", "| (_| |", " \\__,_|"],
}
ASCII_LOGO = ["".join(ASCII_FONT[ch][r] for ch in "Kestrova") for r in range(5)]
ASCII_LOGO_COL = (WIDTH - len(ASCII_LOGO[0])) // 2 + 1


def logo(canvas, row, col, ansi):
    """The name, five rows high with its shadow on the sixth (ANSI), from (row, col)."""
    if not ansi:
        for i, line in enumerate(ASCII_LOGO):
            canvas.put(row + i, col, line, GREY)
        return
    shades = [BRIGHT_WHITE, BRIGHT_CYAN, BRIGHT_CYAN, CYAN, CYAN]
    letters = "KESTROVA"
    pixels = set()
    for n, letter in enumerate(letters):
        for r, line in enumerate(BLOCK_FONT[letter]):
            for c, ch in enumerate(line):
                if ch != " ":
                    pixels.add((r, n * 9 + c))
    for r, c in sorted(pixels):
        if (r + 1, c + 1) not in pixels:
            canvas.put(row + r + 1, col + c + 1, "░", BRIGHT_BLUE)
    for r, c in pixels:
        canvas.put(row + r, col + c, "█", shades[r])


def title_bar(canvas, row, title, ansi, right=""):
    """A three-row framed bar over the width of the screen with the name and a title."""
    inner = WIDTH - 5
    if ansi:
        canvas.put(row, 2, "╔" + "═" * inner + "╗", BRIGHT_BLUE)
        canvas.put(row + 1, 2, "║", BRIGHT_BLUE)
        canvas.put(row + 1, 4, "░▒▓", CYAN)
        canvas.put(row + 1, 7, " KESTROVA ", on(BRIGHT_WHITE, BLUE))
        canvas.put(row + 1, 17, "▓▒░", CYAN)
        canvas.put(row + 1, 22, title, BRIGHT_CYAN)
        if right:
            canvas.put(row + 1, WIDTH - 3 - len(right), right, CYAN)
        canvas.put(row + 1, WIDTH - 2, "║", BRIGHT_BLUE)
        canvas.put(row + 2, 2, "╚" + "═" * inner + "╝", BRIGHT_BLUE)
    else:
        canvas.put(row, 2, "+" + "-" * inner + "+", GREY)
        canvas.put(row + 1, 2, "|  KESTROVA  -  " + title, GREY)
        if right:
            canvas.put(row + 1, WIDTH - 3 - len(right), right, GREY)
        canvas.put(row + 1, WIDTH - 2, "|", GREY)
        canvas.put(row + 2, 2, "+" + "-" * inner + "+", GREY)


def rule(canvas, row, col, width, ansi, attr=BLUE):
    canvas.put(row, col, ("─" if ansi else "-") * width, attr if ansi else GREY)


# Card faces as the board draws them: corner, bar, three middle cells, bar, corner; S is the
# suit, "." a blank.
CARD_FACES = {
    "A": ["A|...|.", "S|...|.", ".|.S.|.", ".|...|S", ".|...|A"],
    "7": ["7|S.S|.", "S|.S.|.", ".|S.S|.", ".|...|S", ".|S.S|7"],
    "J": ["J|...|.", "S|..\u2564|.", ".|..\u2502|.", ".|\u2558\u2550\u255b|S", ".|...|J"],
    "Q": ["Q|...|.", "S|\u2552\u2550\u2555|.", ".|\u2502.\u2502|.", ".|\u2558\u2550\u2561|S", ".|...|Q"],
    "K": ["K|...|.", "S|\u2502\u2552\u255b|.", ".|\u255e\u2561.|.", ".|\u2502\u2558\u2555|S", ".|...|K"],
}
ASCII_SUIT = {"\u2665": "H", "\u2666": "D", "\u2660": "S"}


def card(canvas, row, col, rank, suit, ansi, lines=5):
    """The first lines of a card face at (row, col); a card lying under another shows one."""
    if ansi:
        ink = on(RED if suit in ("\u2665", "\u2666") else BLACK, GREY)
        bar = on(DARK_GREY, GREY)
        for i, line in enumerate(CARD_FACES[rank][:lines]):
            for k, ch in enumerate(line):
                if ch == "|":
                    canvas.put(row + i, col + k, "\u2502", bar)
                else:
                    canvas.put(row + i, col + k, suit if ch == "S" else " " if ch == "." else ch, ink)
    else:
        s = ASCII_SUIT[suit]
        face = ["+-----+", "|" + rank + "    |", "|  " + s + "  |", "|    " + rank + "|", "+-----+"]
        for i, line in enumerate(face[:lines]):
            canvas.put(row + i, col, line, GREY)


def cascade(canvas, row, col, cards, ansi):
    """A column of cards as on the board: each lower card one row further down, the last whole.
    Plain screens get the cards side by side."""
    for i, (rank, suit) in enumerate(cards):
        if ansi:
            card(canvas, row + i, col, rank, suit, ansi, 1 if i < len(cards) - 1 else 5)
        else:
            card(canvas, row, col + 8 * i, rank, suit, ansi)


def cards_row(canvas, row, col, cards, ansi):
    """Whole cards side by side."""
    for i, (rank, suit) in enumerate(cards):
        card(canvas, row, col + 8 * i, rank, suit, ansi)


def board(canvas, row, col, columns, ansi):
    """Several cascades side by side, eight columns apart like the board's columns."""
    for k, cards in enumerate(columns):
        cascade(canvas, row, col + 8 * k, cards, ansi)


H, D, S = "\u2665", "\u2666", "\u2660"


def suit_line(canvas, row, ansi):
    """A rule across the middle of the screen with the suits in it."""
    if not ansi:
        canvas.centre(row, "---------------  *  *  *  ---------------", GREY)
        return
    bar = "\u2550" * 15
    start = (WIDTH - 43) // 2
    canvas.put(row, start, bar, BRIGHT_BLUE)
    for i, suit in enumerate([H, S, D, S, H]):
        canvas.put(row + 0, start + 17 + 2 * i, suit, BRIGHT_WHITE if suit == S else RED | BRIGHT)
    canvas.put(row, start + 28, bar, BRIGHT_BLUE)


def text_block(canvas, row, col, lines, ansi, colours=None):
    """Lines of text; a line's leading word in capitals is a heading (bright cyan), the rest cyan.
    colours maps a marker at the start of a line to its colour."""
    for i, line in enumerate(lines):
        if not line:
            continue
        attr = CYAN
        head = ""
        if line.startswith("#"):
            head, line = line[1:].split("|", 1)
        if ansi:
            if head:
                canvas.put(row + i, col, head, BRIGHT_CYAN)
            canvas.put(row + i, col + len(head), line, attr)
        else:
            canvas.put(row + i, col, head + line, GREY)


# --- The screens -------------------------------------------------------------------------------
# Each function draws one screen and returns the number of rows to write.


def zab_1(c, ansi):
    """Login and joining. The door draws its box over rows 8-13, columns 5-75; plain callers get
    its questions right after the screen."""
    logo(c, 1, (WIDTH - LOGO_WIDTH) // 2 + 1 if ansi else ASCII_LOGO_COL, ansi)
    c.centre(7, "The patience tournament of your BBS", CYAN if ansi else GREY)
    if not ansi:
        return 8
    suit_line(c, 16, ansi)
    lines = [
        "Fifty-two cards, eight columns, four free cells and four home cells.",
        "Bring every card home and climb the standings of the tournament.",
    ]
    for i, line in enumerate(lines):
        c.centre(18 + i, line, CYAN)
    return 19


def zab_ks(c, ansi):
    """The instructions: one page; the door adds its key prompt below."""
    title_bar(c, 1, "How to play", ansi)
    left = [
        "#THE DEAL  |All 52 cards lie face up in eight",
        "columns. Four Free Cells (A S D F) hold one card",
        "each; four Home Cells (Z X C V) are built up by",
        "suit from Ace to King. Bring all 52 cards home.",
        "",
        "#MOVING  |Press the key of a card, then its place:",
        "#  Column    |one lower and of the other colour",
        "            (a red 6 on a black 7); empty: any",
        "#  Free Cell |any one card, when it is empty",
        "#  Home Cell |the Ace first, then 2 up to King",
        "A column onto a column moves the run that fits,",
        "as many cards at once as the table shows (to an",
        "empty column, that column does not count in E).",
    ]
    text_block(c, 4, 3, left, ansi)
    # The capacity table: 1 + (E + 1) x F + E x (E + 1) / 2 cards at once.
    col, top, inner = 56, 5, 21
    rows = [" F\\E   0  1  2  3  4"]
    for f in range(5):
        rows.append(f"  {f}  " + "".join(f"{1 + (e + 1) * f + e * (e + 1) // 2:3d}" for e in range(5)))
    rows += [" 1+(E+1)F+E(E+1)/2", " F: free cells empty", " E: columns empty"]
    v, h = ("\u2502", "\u2500") if ansi else ("|", "-")
    corners = "\u250c\u2510\u2514\u2518" if ansi else "++++"
    frame = BRIGHT_BLUE if ansi else GREY
    c.put(top, col, corners[0] + h + " Cards at once " + h * (inner - 16) + corners[1], frame)
    for i, line in enumerate(rows):
        c.put(top + 1 + i, col, v, frame)
        colour = BRIGHT_CYAN if i == 0 else CYAN if i <= 5 else BRIGHT_WHITE if i == 6 else CYAN
        c.put(top + 1 + i, col + 1, line.ljust(inner), colour if ansi else GREY)
        if ansi and 1 <= i <= 5:
            c.put(top + 1 + i, col + 3, str(i - 1), BRIGHT_CYAN)
        c.put(top + 1 + i, col + inner + 1, v, frame)
    c.put(top + 1 + len(rows), col, corners[2] + h * inner + corners[3], frame)
    bottom = [
        "#SAFE CARDS  |go to the Home Cells by themselves after every move.",
        "#KEYS  |1-8 columns   A S D F free cells   Z X C V home cells   Space clears",
        "      a choice   R redraws   I shows this page   Q quits: save or forfeit",
        "#SCORE  |$1 for every card brought home, $100 for every game won. Players are",
        "       ranked by wealth; the win ratio is games won out of games played.",
        "       The sysop sets how many games a day; continuing a saved game counts.",
    ]
    text_block(c, 18, 3, bottom, ansi)
    return 23


def kesttitl(c, ansi):
    """The title when a player enters the game. The door's question window covers rows 10-13."""
    if ansi:
        logo(c, 2, (WIDTH - LOGO_WIDTH) // 2 + 1, ansi)
        c.centre(8, "~  a patience for the patient  ~", BRIGHT_CYAN)
    else:
        logo(c, 2, ASCII_LOGO_COL, ansi)
        c.centre(8, "~  a patience for the patient  ~", GREY)
    if ansi:
        board(c, 15, 25, [[("K", S), ("Q", H), ("J", S)], [("A", D)], [("7", H), ("K", D)], [("Q", S), ("J", H), ("A", S)]], ansi)
    else:
        cards_row(c, 15, 25, [("A", S), ("K", H), ("Q", D), ("J", S)], ansi)
    if ansi:
        c.put(17, 5, "Eight columns.", CYAN)
        c.put(18, 5, "Four free cells.", CYAN)
        c.put(19, 5, "Four home cells.", CYAN)
        c.put(17, 60, "One deck.", CYAN)
        c.put(18, 60, "No luck needed,", CYAN)
        c.put(19, 60, "only a plan.", BRIGHT_YELLOW)
    else:
        for i, t in enumerate(["Eight columns.", "Four free cells.", "Four home cells."]):
            c.put(17 + i, 5, t, GREY)
        for i, t in enumerate(["One deck.", "No luck needed,", "only a plan."]):
            c.put(17 + i, 60, t, GREY)
    return 22


def zab_ks_1(c, ansi):
    """Main menu. The door writes its menu over rows 1-13 from column 1 (the notice line on
    row 1, the BBS name on row 11); the art keeps to columns 59-78 there and to rows 15 on."""
    if ansi:
        c.put(3, 59, "╔" + "═" * 18 + "╗", BRIGHT_BLUE)
        for r in range(4, 11):
            c.put(r, 59, "║", BRIGHT_BLUE)
            c.put(r, 78, "║", BRIGHT_BLUE)
        board(c, 4, 61, [[("K", S), ("Q", H), ("J", S)], [("A", H), ("K", D)]], ansi)
        c.put(11, 59, "╚" + "═" * 18 + "╝", BRIGHT_BLUE)
        c.put(12, 61, "Main Menu", BRIGHT_WHITE)
        c.put(12, 72, "\u2665", RED | BRIGHT)
        c.put(12, 74, "\u2660", BRIGHT_WHITE)
        c.put(12, 76, "\u2666", RED | BRIGHT)
        rule(c, 15, 2, 77, ansi)
        logo(c, 16, (WIDTH - LOGO_WIDTH) // 2 + 1, ansi)
        c.centre(23, "Eight columns  \u00b7  four free cells  \u00b7  four home cells", CYAN)
    else:
        # Plain callers get the menu right after the screen, so the name and a rule suffice.
        logo(c, 1, ASCII_LOGO_COL, ansi)
        rule(c, 7, 2, 77, ansi)
        return 7
    return 23


def zab_ks_7(c, ansi):
    """Tournament rules; the door adds the tournament length, day and daily limit below."""
    title_bar(c, 1, "Rules of the Tournament", ansi)
    lines = [
        "#WEALTH  |Every card you bring to a Home Cell earns $1, and every game you",
        "        win earns $100 more. Nothing is ever taken away again.",
        "#RANKING  |Players are ranked by wealth. In a league of BBSs, each BBS is",
        "         ranked by the total and by the average wealth of its players.",
        "#WIN RATIO  |A game counts as played from the moment it is dealt, so a game",
        "           you forfeit or give up counts as played and not won.",
        "#EACH DAY  |The sysop sets how many games may be started each day, and",
        "          continuing a saved game counts as a start. A saved game waits.",
        "#THE END  |When the tournament's days are over, its top 15 players and BBSs",
        "         are kept as the last tournament's results and everyone starts",
        "         again with $0 in a new tournament.",
    ]
    text_block(c, 5, 3, lines, ansi)
    if not ansi:
        return 15  # plain callers get the heading of the settings from the door
    c.put(17, 3, "The following are in effect for this Tournament:", BRIGHT_CYAN)
    return 17


def zab_ks_8(c, ansi):
    """Leaving the door. The door's key prompt goes to row 10."""
    if ansi:
        logo(c, 1, (WIDTH - LOGO_WIDTH) // 2 + 1, ansi)
        c.centre(8, "Thank you for playing!  An unfinished game waits for your next visit.", BRIGHT_CYAN)
        board(c, 12, 29, [[("Q", D), ("J", S)], [("K", H), ("Q", S), ("J", H)], [("A", S)]], ansi)
        c.put(15, 8, "Come back tomorrow", CYAN)
        c.put(16, 8, "for a new deal.", CYAN)
        c.put(15, 56, "Returning you to", CYAN)
        c.put(16, 56, "the BBS...", BRIGHT_YELLOW)
        rule(c, 20, 2, 77, ansi)
        return 20
    logo(c, 1, ASCII_LOGO_COL, ansi)
    c.centre(7, "Thank you for playing!  Come back tomorrow for a new deal.", GREY)
    c.centre(8, "Returning you to the BBS...", GREY)
    return 8


def zab_ks_9(c, ansi):
    """Information menu; the door lists its items below."""
    if ansi:
        logo(c, 1, (WIDTH - LOGO_WIDTH) // 2 + 1, ansi)
    else:
        logo(c, 1, ASCII_LOGO_COL, ansi)
    title_bar(c, 8, "Information and Instructions", ansi)
    return 10


def listing_header(c, title, subtitle, ansi):
    """Four rows: the bar and a line under it; the door follows with its column header. Plain
    callers get the title as text from the door, so their screen is a single rule."""
    if not ansi:
        c.put(1, 2, "-" * 30 + "[ KESTROVA ]" + "-" * 35, GREY)
        return 1
    title_bar(c, 1, title, ansi)
    c.put(4, WIDTH - 2 - len(subtitle), subtitle, CYAN)
    return 4


def zab_3(c, ansi):
    """List of competing BBSs: the door writes the numbered directory below and prints no title
    of its own, so plain callers get the bar too."""
    title_bar(c, 1, "Competing BBSs", ansi, "the BBSs of this league")
    return 3


def zab_4(c, ansi):
    return listing_header(c, "Listing of all Players in this Tournament", "ranked by wealth", ansi)


def zab_10(c, ansi):
    return listing_header(c, "Player Scores Listing for a BBS", "ranked by wealth", ansi)


def zab_12(c, ansi):
    return listing_header(c, "Inter-BBS Top Player Scores Listing", "the top 15 of all BBSs", ansi)


def zab_13(c, ansi):
    return listing_header(c, "Participating BBSs Listing", "ranked by the wealth of their players", ansi)


def zab_6(c, ansi):
    """View Scores menu; the door lists its nine items below."""
    title_bar(c, 1, "View Scores", ansi, "standings of the tournament")
    if ansi:
        cascade(c, 4, 68, [("A", S), ("K", H)], ansi)
        c.put(5, 4, "Who is ahead?", BRIGHT_WHITE)
        c.put(6, 4, "Every card home is worth $1, every game won $100.", CYAN)
        c.put(7, 4, "Players and BBSs are ranked by wealth.", CYAN)
    else:
        c.put(5, 4, "Who is ahead?", GREY)
        c.put(6, 4, "Every card home is worth $1, every game won $100.", GREY)
        c.put(7, 4, "Players and BBSs are ranked by wealth.", GREY)
    return 10


def zab_14(c, ansi):
    """Composing a message. The door writes the To line on row 7 and its editor from row 9."""
    title_bar(c, 1, "Send a Message", ansi, "to a player of the tournament")
    if ansi:
        c.put(5, 4, "Colour codes such as `bright cyan` work in messages.", CYAN)
    else:
        c.put(5, 4, "Colour codes such as `bright cyan` work in messages.", GREY)
    return 5


def zab_15(c, ansi):
    """Reading a message. The door writes the From line on row 6 and the text from row 8."""
    title_bar(c, 1, "A Message for You", ansi, "from a fellow player")
    return 4


SCREENS = {
    "ZAB_1": zab_1,
    "ZAB_KS": zab_ks,
    "KESTTITL": kesttitl,
    "ZAB_KS_1": zab_ks_1,
    "ZAB_KS_7": zab_ks_7,
    "ZAB_KS_8": zab_ks_8,
    "ZAB_KS_9": zab_ks_9,
    "ZAB_3": zab_3,
    "ZAB_4": zab_4,
    "ZAB_6": zab_6,
    "ZAB_10": zab_10,
    "ZAB_12": zab_12,
    "ZAB_13": zab_13,
    "ZAB_14": zab_14,
    "ZAB_15": zab_15,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.dirname(here)
    for name, draw in SCREENS.items():
        for ansi, ext, render in ((True, "ANS", render_ansi), (False, "ASC", render_ascii)):
            canvas = Canvas()
            rows = draw(canvas, ansi)
            if canvas.used_rows() > rows:
                sys.exit(f"{name}.{ext}: drawn past row {rows}")
            with open(os.path.join(out_dir, f"{name}.{ext}"), "wb") as f:
                f.write(render(canvas, rows))


if __name__ == "__main__":
    main()
