"""The parental gate's keypad, slots and panel, and the parents' area: its buttons, the guide's
frame and the guide for parents itself (a tall picture of text, read in a scroll view)."""
from xml.sax.saxutils import escape

from lib import *
import things as th
import menus as mn
import characters as ch

GATE = "parentalgate/"
AREA = "parentsarea/"
KEY = 105
SLOT = 90
ROW_W, ROW_H = 420, 100
GUIDE_W, GUIDE_H = 733, 1800
# Only x 50..680 of the guide shows in its view: the text keeps inside that.
GUIDE_LEFT, GUIDE_RIGHT = 78, 654
FONT = 'font-family="DejaVu Sans"'


def numeral(cx, cy, digit, size):
    return ('<text x="%s" y="%s" %s font-weight="bold" font-size="%s" text-anchor="middle" fill="%s" '
            'stroke="%s" stroke-width="7" stroke-linejoin="round" paint-order="stroke">%d</text>'
            % (f(cx), f(cy + size * 0.36), FONT, f(size), PAPER, INK, digit))


def key(s, digit):
    """A round key of the keypad with its digit, the colours taking turns by row."""
    c = KEY / 2
    col = [TEAL, ORANGE, PLUM][(digit - 1) // 3]
    r = c - 6
    out = [fill(circle(c, c + 4, r), dark(col, 0.35))]
    out.append(s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5))
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    out.append(numeral(c, c - 2, digit, 56))
    return "".join(out)


def slot(s):
    out = [fill(rrect(6, 10, SLOT - 12, SLOT - 14, 18), dark(PLUM, 0.4), 0.4)]
    out.append(s.shaded(rrect(6, 6, SLOT - 12, SLOT - 14, 18), PAPER, (SLOT / 2, SLOT / 2, SLOT / 2 - 6, SLOT / 2 - 8), lw=5))
    return "".join(out)


# --- the parents' area -----------------------------------------------------------------
def _star(s, cx, cy):
    return th.star(s, cx, cy, 26)


def _envelope(s, cx, cy):
    out = [s.shaded(rrect(cx - 30, cy - 21, 60, 42, 7), PAPER, (cx, cy, 30, 21), lw=4.5)]
    out.append(ink("M%s %s L%s %s L%s %s" % (f(cx - 28), f(cy - 18), f(cx), f(cy + 4), f(cx + 28), f(cy - 18)), 4.5))
    return "".join(out)


def _globe(s, cx, cy):
    out = [s.shaded(circle(cx, cy, 27), WATER, (cx, cy, 27, 27), lw=4.5)]
    out.append(fill(path("M%s %s q10 -8 18 0 q-2 12 -16 16 z" % (f(cx - 18), f(cy - 10))), GRASS))
    out.append(fill(path("M%s %s q12 -4 14 6 q-6 10 -14 8 z" % (f(cx + 2), f(cy + 4))), GRASS))
    out.append(ink("M%s %s h54 M%s %s q-14 27 0 54 q14 -27 0 -54" % (f(cx - 27), f(cy), f(cx), f(cy - 27)), 3))
    return "".join(out)


def _shield(s, cx, cy):
    d = "M%s %s q16 8 28 4 q2 30 -28 44 q-30 -14 -28 -44 q12 4 28 -4 z" % (f(cx), f(cy - 26))
    out = [s.shaded(path(d), GRASS, (cx, cy, 28, 26), lw=4.5)]
    out.append(stroke("M%s %s l8 8 l14 -16" % (f(cx - 11), f(cy)), PAPER, 6, lw=3))
    return "".join(out)


def _heart(s, cx, cy):
    d = "M%s %s c-26 -18 -30 -40 -12 -44 c8 -2 12 4 12 8 c0 -4 4 -10 12 -8 c18 4 14 26 -12 44 z" % (f(cx), f(cy + 20))
    return s.shaded(path(d), RED, (cx, cy, 26, 24), lw=4.5)


ICONS = {"rateit": _star, "support": _envelope, "web": _globe, "legal": _shield, "credits": _heart}
COLOURS = {"rateit": SUN, "support": SKY, "web": GRASS, "legal": CREAM, "credits": BLUSH}


def row_button(s, name):
    """A wide pill with the action's pictogram on a paper disc at its left; the label is text of
    the layout on top of it, in the reader's language."""
    col = COLOURS[name]
    r = ROW_H / 2 - 8
    out = [fill(rrect(6, 12, ROW_W - 12, ROW_H - 14, r), dark(col, 0.35))]
    out.append(s.shaded(rrect(6, 6, ROW_W - 12, ROW_H - 14, r), col, (ROW_W / 2, ROW_H / 2, ROW_W / 2 - 6, r), lw=5.5))
    out.append(s.shaded(circle(52, 49, 36), PAPER, (52, 49, 36, 36), lw=4.5))
    out.append(ICONS[name](s, 52, 49))
    return "".join(out)


def guide_frame(s, w, h):
    """A frame around the guide's window; its middle stays open."""
    return ('<rect x="8" y="8" width="%s" height="%s" rx="30" fill="none" stroke="%s" stroke-width="16"/>'
            '<rect x="8" y="8" width="%s" height="%s" rx="30" fill="none" stroke="%s" stroke-width="5"/>'
            % (f(w - 16), f(h - 16), PLUM, f(w - 16), f(h - 16), INK))


def wrap(text, size, width, advance=0.56):
    """Lines of at most `width` units at DejaVu Sans `size` (advance estimated at 0.56 em; Cyrillic
    letters are wider)."""
    per_line = max(10, int(width / (size * advance)))
    lines, line = [], ""
    for word in text.split(" "):
        if line and len(line) + 1 + len(word) > per_line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    if line:
        lines.append(line)
    return lines


# The guide in every language of the app: blocks of a title, headings (with their icons) and
# paragraphs. The books are named as their covers name them in that language.
LANGUAGES = ("en", "es", "pt", "it", "de", "ru")
ICONS_OF_HEADINGS = ("star", "numbers", "shapes", "heart", "globe", "shield")
GUIDE_TEXT = {
    "en": [
        "A guide for parents",
        "Nolu and Tovik is a small library of picture books and learning games for children of "
        "about 3 to 7. Nothing in it needs reading: every story is read aloud and every game shows "
        "what to do with a moving hand and a friendly voice.",
        ("The tale", "Nolu and the Little Star is an illustrated story in eight scenes. Choose \"Read to me\" and "
                     "the narrator reads each page; choose \"I read\" to read it yourself or together. Tap the "
                     "characters and things on every page: they move, talk and make sounds."),
        ("Nolu's Games", "Counting with the abacus, first sums, jigsaw pictures, shapes that fill their gaps, "
                         "mirror pictures and silhouettes. They train number sense, shapes, attention and the "
                         "fine movements of the fingers."),
        ("Tovik's Games", "Finding a place on a grid, sorting things into containers, spotting differences, "
                          "square puzzles, memory cards and buckets to fill. Each game has three levels: easy, "
                          "medium and hard."),
        ("Playing together", "Short visits work best: one story or a few rounds of a game. Talk about what happens "
                             "on the page, ask what comes next, and let your child tap and find out. Praise the "
                             "trying, not only the winning."),
        ("Sound and languages", "The music and the voice can be switched off on the book's screens. The globe button of "
                                "the main menu chooses one of six languages: English, Spanish, Portuguese, Italian, "
                                "German and Russian."),
        ("Privacy", "The app shows no adverts, asks for no personal data and keeps your child's progress on "
                    "this device only. The links of this page (the store, the mail, the web site and the "
                    "privacy page) open only after a grown-ups' check."),
    ],
    "es": [
        "Una guía para las familias",
        "Nolu y Tovik es una pequeña biblioteca de libros ilustrados y juegos educativos para niños "
        "de unos 3 a 7 años. No hace falta saber leer: cada cuento se lee en voz alta y cada juego "
        "muestra qué hacer con una mano que se mueve y una voz amable.",
        ("El cuento", "Nolu y la pequeña estrella es un cuento ilustrado en ocho escenas. Elige \"Léemelo\" y "
                      "el narrador lee cada página; elige \"Yo leo\" para leerlo tú o juntos. Toca los "
                      "personajes y las cosas de cada página: se mueven, hablan y suenan."),
        ("Los juegos de Nolu", "Contar con el ábaco, primeras sumas, rompecabezas, formas que llenan sus huecos, "
                               "imágenes en espejo y siluetas. Entrenan el sentido del número, las formas, la "
                               "atención y los movimientos finos de los dedos."),
        ("Los juegos de Tovik", "Encontrar un lugar en una cuadrícula, clasificar cosas en recipientes, buscar "
                                "diferencias, puzles cuadrados, cartas de memoria y cubos que llenar. Cada juego "
                                "tiene tres niveles: fácil, medio y difícil."),
        ("Jugar juntos", "Las visitas cortas funcionan mejor: un cuento o unas pocas rondas de un juego. Hablad "
                         "de lo que pasa en la página, preguntad qué viene después y dejad que el niño toque y "
                         "descubra. Elogiad el esfuerzo, no solo el acierto."),
        ("Sonido e idiomas", "La música y la voz se pueden apagar en las pantallas del libro. El botón del globo del "
                             "menú principal elige uno de seis idiomas: inglés, español, portugués, italiano, alemán "
                             "y ruso."),
        ("Privacidad", "La aplicación no muestra anuncios, no pide datos personales y guarda el progreso de tu "
                       "hijo solo en este dispositivo. Los enlaces de esta página (la tienda, el correo, la web "
                       "y la página de privacidad) solo se abren tras una comprobación para adultos."),
    ],
    "pt": [
        "Um guia para os pais",
        "Nolu e Tovik é uma pequena biblioteca de livros ilustrados e jogos educativos para crianças "
        "dos 3 aos 7 anos, mais ou menos. Não é preciso saber ler: cada história é lida em voz alta e "
        "cada jogo mostra o que fazer com uma mão que se mexe e uma voz amiga.",
        ("A história", "O Nolu e a estrelinha é uma história ilustrada em oito cenas. Escolha \"Lê para mim\" e "
                       "o narrador lê cada página; escolha \"Eu leio\" para a ler sozinho ou em conjunto. Toque "
                       "nas personagens e nas coisas de cada página: mexem-se, falam e fazem sons."),
        ("Os jogos do Nolu", "Contar com o ábaco, primeiras somas, quebra-cabeças, formas que preenchem os seus "
                             "espaços, imagens em espelho e silhuetas. Treinam o sentido do número, as formas, a "
                             "atenção e os movimentos finos dos dedos."),
        ("Os jogos do Tovik", "Encontrar um lugar numa grelha, arrumar coisas em recipientes, descobrir "
                              "diferenças, puzzles quadrados, cartas de memória e baldes para encher. Cada jogo "
                              "tem três níveis: fácil, médio e difícil."),
        ("Jogar em conjunto", "Visitas curtas resultam melhor: uma história ou algumas rondas de um jogo. Falem "
                              "sobre o que acontece na página, perguntem o que vem a seguir e deixem a criança "
                              "tocar e descobrir. Elogiem o esforço, não só a vitória."),
        ("Som e línguas", "A música e a voz podem ser desligadas nos ecrãs do livro. O botão do globo do menu "
                          "principal escolhe uma de seis línguas: inglês, espanhol, português, italiano, alemão "
                          "e russo."),
        ("Privacidade", "A aplicação não mostra anúncios, não pede dados pessoais e guarda o progresso da criança "
                        "apenas neste dispositivo. As ligações desta página (a loja, o correio, o sítio web e a "
                        "página de privacidade) só abrem depois de uma verificação para adultos."),
    ],
    "it": [
        "Una guida per i genitori",
        "Nolu e Tovik è una piccola biblioteca di libri illustrati e giochi educativi per bambini dai "
        "3 ai 7 anni circa. Non serve saper leggere: ogni storia viene letta ad alta voce e ogni gioco "
        "mostra cosa fare con una mano che si muove e una voce amica.",
        ("La fiaba", "Nolu e la piccola stella è una storia illustrata in otto scene. Scegli \"Leggimi\" e il "
                     "narratore legge ogni pagina; scegli \"Leggo io\" per leggerla da solo o insieme. Tocca i "
                     "personaggi e le cose di ogni pagina: si muovono, parlano e fanno suoni."),
        ("I giochi di Nolu", "Contare con l'abaco, prime addizioni, puzzle, forme che riempiono i loro spazi, "
                             "immagini allo specchio e sagome. Allenano il senso del numero, le forme, "
                             "l'attenzione e i movimenti fini delle dita."),
        ("I giochi di Tovik", "Trovare un posto su una griglia, mettere le cose nei contenitori, cercare le "
                              "differenze, puzzle quadrati, carte della memoria e secchielli da riempire. Ogni "
                              "gioco ha tre livelli: facile, medio e difficile."),
        ("Giocare insieme", "Le visite brevi funzionano meglio: una storia o pochi turni di un gioco. Parlate di "
                            "ciò che succede sulla pagina, chiedete cosa viene dopo e lasciate che il bambino tocchi "
                            "e scopra. Lodate l'impegno, non solo la vittoria."),
        ("Suoni e lingue", "La musica e la voce si possono spegnere nelle schermate del libro. Il pulsante del "
                           "mappamondo del menu principale sceglie una di sei lingue: inglese, spagnolo, "
                           "portoghese, italiano, tedesco e russo."),
        ("Privacy", "L'app non mostra pubblicità, non chiede dati personali e conserva i progressi del bambino "
                    "solo su questo dispositivo. I link di questa pagina (il negozio, la posta, il sito web e la "
                    "pagina sulla privacy) si aprono solo dopo un controllo per adulti."),
    ],
    "de": [
        "Ein Leitfaden für Eltern",
        "Nolu und Tovik ist eine kleine Bibliothek mit Bilderbüchern und Lernspielen für Kinder von "
        "etwa 3 bis 7 Jahren. Lesen muss niemand: Jede Geschichte wird vorgelesen, und jedes Spiel "
        "zeigt mit einer Hand und einer freundlichen Stimme, was zu tun ist.",
        ("Die Geschichte", "Nolu und der kleine Stern ist eine Bildergeschichte in acht Szenen. Wähle \"Lies mir "
                           "vor\", und der Erzähler liest jede Seite; wähle \"Ich lese\", um selbst oder gemeinsam "
                           "zu lesen. Tippe die Figuren und Dinge auf jeder Seite an: Sie bewegen sich, sprechen "
                           "und machen Geräusche."),
        ("Nolus Spiele", "Zählen mit dem Abakus, erste Additionen, Puzzlebilder, Formen, die ihre Lücken füllen, "
                         "Spiegelbilder und Schattenbilder. Sie üben Zahlensinn, Formen, Aufmerksamkeit und die "
                         "feinen Bewegungen der Finger."),
        ("Toviks Spiele", "Einen Platz auf einem Raster finden, Dinge in Behälter sortieren, Unterschiede "
                          "suchen, Quadratpuzzles, Memory-Karten und Eimer zum Füllen. Jedes Spiel hat drei "
                          "Stufen: leicht, mittel und schwer."),
        ("Gemeinsam spielen", "Kurze Besuche sind am besten: eine Geschichte oder ein paar Spielrunden. "
                              "Sprechen Sie über die Seite, fragen Sie, was als Nächstes kommt, und lassen Sie "
                              "Ihr Kind selbst entdecken. Loben Sie das Versuchen, nicht nur das Gewinnen."),
        ("Ton und Sprachen", "Musik und Stimme lassen sich auf den Seiten des Buches ausschalten. Der Globus im "
                             "Hauptmenü wählt eine von sechs Sprachen: Englisch, Spanisch, Portugiesisch, "
                             "Italienisch, Deutsch und Russisch."),
        ("Datenschutz", "Die App zeigt keine Werbung, fragt nach keinen persönlichen Daten und speichert den "
                        "Fortschritt Ihres Kindes nur auf diesem Gerät. Die Links dieser Seite (Store, E-Mail, "
                        "Website und Datenschutzseite) öffnen sich erst nach einer Prüfung für Erwachsene."),
    ],
    "ru": [
        "Памятка для родителей",
        "«Нолу и Товик» — книжки с картинками и развивающие игры для детей от 3 до 7 лет. Уметь "
        "читать не нужно: сказки читают вслух, а игры показывают, что делать, рукой и голосом.",
        ("Сказка", "«Нолу и маленькая звёздочка» — сказка в восьми сценах. «Почитай мне»: рассказчик "
                   "читает каждую страницу; «Читаю сам»: читайте сами или вместе. Герои и предметы на "
                   "страницах двигаются и звучат, если их тронуть."),
        ("Игры Нолу", "Счёты, первые примеры на сложение, пазлы, фигуры в пробелах, зеркальные картинки "
                      "и силуэты. Они развивают чувство числа, внимание и мелкую моторику."),
        ("Игры Товика", "Место на сетке, вещи по корзинам, поиск отличий, квадратные пазлы, карточки на "
                        "память и вёдра. В каждой игре три уровня: лёгкий, средний и сложный."),
        ("Играем вместе", "Лучше короткие занятия: одна сказка или несколько раундов игры. Говорите о том, "
                          "что на странице, спрашивайте, что дальше. Хвалите за старание, а не только за победу."),
        ("Звук и языки", "Музыку и голос можно выключить на экранах книги. Глобус в главном меню выбирает "
                         "один из шести языков: английский, испанский, португальский, итальянский, немецкий "
                         "и русский."),
        ("Конфиденциальность", "Здесь нет рекламы и не нужны личные данные; успехи ребёнка хранятся только "
                               "на этом устройстве. Ссылки этой страницы (магазин, почта, сайт и страница о "
                               "конфиденциальности) открываются только после проверки для взрослых."),
    ],
}


def guide_blocks(lang):
    """The guide's blocks in a language: ("title", text), ("h", text, icon), ("p", text)."""
    items = GUIDE_TEXT[lang]
    blocks = [("title", items[0]), ("p", items[1])]
    for (heading, text), icon in zip(items[2:], ICONS_OF_HEADINGS):
        blocks += [("h", heading, icon), ("p", text)]
    return blocks


GUIDE = guide_blocks("en")


def _heading_icon(s, name, cx, cy):
    if name == "star":
        return th.star(s, cx, cy, 22)
    if name == "heart":
        return _heart(s, cx, cy + 2)
    if name == "globe":
        return _globe(s, cx, cy)
    if name == "shield":
        return _shield(s, cx, cy)
    fills = {"numbers": ORANGE, "shapes": TEAL, "board": PLUM}
    return s.shaded(circle(cx, cy, 20), fills[name], (cx, cy, 20, 20), lw=4)


def guide(s, lang="en"):
    out = ['<rect width="%d" height="%d" fill="%s"/>' % (GUIDE_W, GUIDE_H, PAPER)]
    # A friendly head: Nolu and Tovik over a soft hill.
    out.append('<rect x="0" y="0" width="%d" height="250" fill="%s"/>' % (GUIDE_W, s.vgrad([(0, light(SKY, 0.2)), (1, SKY)])))
    out.append(fill(path("M0 205 Q%d 150 %d 205 L%d 250 L0 250 Z" % (GUIDE_W / 2, GUIDE_W, GUIDE_W)), GRASS))
    out.append(ch.nolu(s, 280, 244, 0.42, ch.NOLU_POSES["wave"]))
    out.append(ch.tovik(s, 420, 242, 0.4, ch.TOVIK_POSES["happy"]))
    y = 310
    width = GUIDE_RIGHT - GUIDE_LEFT
    for block in guide_blocks(lang):
        kind, text = block[0], block[1]
        if kind == "title":
            out.append('<text x="%s" y="%s" %s font-weight="bold" font-size="40" text-anchor="middle" fill="%s">%s</text>'
                       % (f((GUIDE_LEFT + GUIDE_RIGHT) / 2), f(y), FONT, PLUM, escape(text)))
            y += 54
        elif kind == "h":
            y += 18
            out.append(_heading_icon(s, block[2], GUIDE_LEFT + 20, y - 10))
            out.append('<text x="%s" y="%s" %s font-weight="bold" font-size="29" fill="%s">%s</text>'
                       % (f(GUIDE_LEFT + 54), f(y), FONT, PLUM, escape(text)))
            y += 40
        else:
            for line in wrap(text, 20, width, 0.62 if lang == "ru" else 0.56):
                out.append('<text x="%s" y="%s" %s font-size="20" fill="%s">%s</text>'
                           % (f(GUIDE_LEFT), f(y), FONT, INK, escape(line)))
                y += 28
            y += 8
    assert y < GUIDE_H - 40, "the guide runs past its picture: %d" % y
    out.append('<text x="%s" y="%s" %s font-size="19" text-anchor="middle" fill="%s">Quillbrook · www.quillbrook.example</text>'
               % (f((GUIDE_LEFT + GUIDE_RIGHT) / 2), f(GUIDE_H - 40), FONT, dark(PLUM, 0.1)))
    return "".join(out)


def register(simple):
    for d in range(1, 10):
        simple("gate-key%d" % d, KEY, KEY, [GATE + "button%d.png" % d], (lambda n: lambda s: s.add(key(s, n)))(d))
    simple("gate-slot", SLOT, SLOT, [GATE + "slot.png"], lambda s: s.add(slot(s)))
    simple("gate-panel", 820, 720, [GATE + "panel.png"], lambda s: s.add(mn.panel(s, 820, 720)))
    simple("gate-close", 110, 110, [GATE + "closebutton.png"], lambda s: s.add(th.button(s, "close", 110)))
    simple("area-home", 120, 120, [AREA + "homebutton.png"], lambda s: s.add(th.button(s, "home", 120)))
    for name in ICONS:
        simple("area-" + name, ROW_W, ROW_H, [AREA + name + "button.png"], (lambda n: lambda s: s.add(row_button(s, n)))(name))
    simple("area-guideframe", 662, 621, [AREA + "guideframe.png"], lambda s: s.add(guide_frame(s, 662, 621)))
    # one guide per language; the plain name is the English one, for a language without its own
    for lang in LANGUAGES:
        outs = [AREA + "educationalguide_%s.jpg" % lang] + ([AREA + "educationalguide.jpg"] if lang == "en" else [])
        simple("area-guide-" + lang, GUIDE_W, GUIDE_H, outs, (lambda l: lambda s: s.add(guide(s, l)))(lang))
