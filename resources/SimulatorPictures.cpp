#include "resources/SimulatorPictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>

namespace {

const QColor Teal(24, 112, 120);
const QColor TealDark(14, 76, 82);
const QColor PanelGrey(200, 200, 196);
const QColor PanelLight(236, 236, 232);
const QColor PanelShade(120, 120, 116);
const QColor TitleBlue(16, 40, 150);
const QColor LabelInk(24, 24, 28);

QFont LabelFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A raised grey panel with its title in blue along the top edge.
void Panel(QPainter& p, const QRect& r, const char* title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(TealDark);
    p.drawRoundedRect(r.translated(2, 2), 4, 4);
    QLinearGradient ground(r.topLeft(), r.bottomLeft());
    ground.setColorAt(0, PanelLight);
    ground.setColorAt(1, PanelGrey);
    p.setBrush(ground);
    p.setPen(QPen(PanelShade, 1));
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(r.left() + 3, r.top() + 1, r.right() - 4, r.top() + 1);
    if (title && *title) {
        p.setFont(LabelFont(10, true));
        p.setPen(TitleBlue);
        p.drawText(QRect(r.left() + 6, r.top() + 1, r.width() - 12, 13),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(title));
    }
}

void Label(QPainter& p, const QRect& r, const char* text, int align = Qt::AlignLeft, int px = 9)
{
    p.setFont(LabelFont(px));
    p.setPen(LabelInk);
    p.drawText(r, int(align) | Qt::AlignVCenter, QString::fromUtf8(text));
}

// A sunken area: the black lamp strips and the white views.
void Well(QPainter& p, const QRect& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(PanelShade);
    p.drawLine(r.topLeft() + QPoint(-1, -1), r.topRight() + QPoint(1, -1));
    p.drawLine(r.topLeft() + QPoint(-1, -1), r.bottomLeft() + QPoint(-1, 1));
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft() + QPoint(-1, 1), r.bottomRight() + QPoint(1, 1));
    p.drawLine(r.topRight() + QPoint(1, -1), r.bottomRight() + QPoint(1, 1));
}

void Screw(QPainter& p, int x, int y)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(180, 180, 176));
    p.drawEllipse(QPoint(x, y), 3, 3);
    p.drawLine(x - 2, y + 2, x + 2, y - 2);
}

// The target board: the Kaltu single-board computer seen from above.
void Board(QPainter& p, const QRect& r)
{
    const QColor pcb(26, 104, 60), pcbEdge(12, 58, 32), silk(232, 238, 224), pin(196, 196, 190);
    p.setPen(Qt::NoPen);
    p.setBrush(pcbEdge);
    p.drawRoundedRect(r, 5, 5);
    p.setBrush(pcb);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
    // Traces between the parts.
    p.setPen(QPen(QColor(48, 140, 86), 1));
    for (int i = 0; i < 9; ++i) {
        const int y = r.top() + 36 + 8 * i;
        p.drawLine(r.left() + 70, y, r.left() + 96, y);
        p.drawLine(r.left() + 96, y, r.left() + 104, y + 4);
    }
    for (int i = 0; i < 6; ++i)
        p.drawLine(r.left() + 24 + 6 * i, r.bottom() - 28, r.left() + 24 + 6 * i, r.bottom() - 10);
    auto chip = [&](int x, int y, int w, int h, const char* label, bool vertical) {
        p.setPen(Qt::NoPen);
        p.setBrush(pin);
        if (vertical) {
            for (int py = y + 3; py + 2 < y + h - 1; py += 5) {
                p.drawRect(x - 3, py, 3, 2);
                p.drawRect(x + w, py, 3, 2);
            }
        } else {
            for (int px = x + 3; px + 2 < x + w - 1; px += 5) {
                p.drawRect(px, y - 3, 2, 3);
                p.drawRect(px, y + h, 2, 3);
            }
        }
        p.setBrush(QColor(28, 28, 32));
        p.drawRect(x, y, w, h);
        p.setBrush(QColor(64, 64, 70));
        p.drawEllipse(vertical ? QPoint(x + w / 2, y + 4) : QPoint(x + 4, y + h / 2), 2, 2);
        p.save();
        p.setFont(LabelFont(7));
        p.setPen(silk);
        if (vertical) {
            p.translate(x + w / 2 + 3, y + h / 2);
            p.rotate(-90);
            p.drawText(QRect(-h / 2, -8, h, 12), Qt::AlignCenter, QString::fromUtf8(label));
        } else {
            p.drawText(QRect(x + 6, y, w - 6, h), Qt::AlignCenter, QString::fromUtf8(label));
        }
        p.restore();
    };
    chip(r.left() + 44, r.top() + 26, 22, 82, "MC68000P8", true);
    chip(r.left() + 110, r.top() + 26, 44, 14, "27C256", false);
    chip(r.left() + 110, r.top() + 48, 44, 14, "27C256", false);
    chip(r.left() + 162, r.top() + 26, 44, 14, "62256", false);
    chip(r.left() + 162, r.top() + 48, 44, 14, "62256", false);
    chip(r.left() + 110, r.top() + 74, 40, 12, "MC68681", false);
    chip(r.left() + 158, r.top() + 74, 22, 12, "LS138", false);
    chip(r.left() + 186, r.top() + 74, 22, 12, "LS245", false);
    // Crystal, reset button, power LED.
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(210, 210, 214));
    p.drawRoundedRect(r.left() + 14, r.top() + 30, 20, 9, 4, 4);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(r.left() + 14, r.top() + 56, 14, 14);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPoint(r.left() + 21, r.top() + 63), 4, 4);
    p.setBrush(QColor(255, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(r.left() + 21, r.top() + 88), 3, 3);
    // Serial connector and the IO expansion header along the edges.
    p.setBrush(QColor(170, 170, 176));
    p.drawRoundedRect(r.right() - 20, r.top() + 92, 14, 30, 3, 3);
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(r.left() + 60, r.bottom() - 14, 120, 9);
    p.setBrush(QColor(204, 170, 80));
    for (int i = 0; i < 15; ++i)
        p.drawRect(r.left() + 63 + 8 * i, r.bottom() - 12, 4, 4);
    // Mounting holes and silkscreen.
    for (QPoint c : {QPoint(r.left() + 8, r.top() + 8), QPoint(r.right() - 8, r.top() + 8),
             QPoint(r.left() + 8, r.bottom() - 8), QPoint(r.right() - 8, r.bottom() - 8)}) {
        p.setBrush(QColor(190, 190, 180));
        p.drawEllipse(c, 4, 4);
        p.setBrush(pcbEdge);
        p.drawEllipse(c, 2, 2);
    }
    p.setPen(silk);
    p.setFont(LabelFont(11, true));
    p.drawText(QRect(r.left() + 16, r.top() + 5, r.width() - 32, 14), Qt::AlignCenter,
        QStringLiteral("KALTU 68000 SBC"));
    p.setFont(LabelFont(7));
    p.drawText(r.left() + 12, r.top() + 50, QStringLiteral("8 MHz"));
    p.drawText(r.left() + 10, r.top() + 80, QStringLiteral("RESET"));
    p.drawText(r.left() + 12, r.top() + 100, QStringLiteral("PWR"));
    p.drawText(r.right() - 50, r.top() + 118, QStringLiteral("RS232"));
    p.drawText(r.left() + 62, r.bottom() - 17, QStringLiteral("I/O BUS"));
    p.drawText(r.left() + 110, r.top() + 100, QStringLiteral("ROM $300000  RAM $0"));
}

QPixmap DrawPanel()
{
    QPixmap picture(558, 578);
    picture.fill(Teal);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Brushed strip under the toolbar, with the panel's maker plate.
    QLinearGradient top(0, 0, 0, 28);
    top.setColorAt(0, QColor(60, 150, 158));
    top.setColorAt(1, Teal);
    p.fillRect(0, 0, 558, 28, top);
    p.setFont(LabelFont(11, true));
    p.setPen(QColor(220, 240, 240));
    p.drawText(QRect(300, 4, 250, 20), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("KALTU VISUAL SIMULATOR"));
    for (QPoint c : {QPoint(6, 573), QPoint(551, 573), QPoint(6, 33), QPoint(551, 33)})
        Screw(p, c.x(), c.y());

    // Current target setup; the name is painted on the light field.
    Panel(p, QRect(3, 31, 224, 38), "Current target setup");
    Well(p, QRect(6, 50, 218, 15), QColor(244, 244, 238));

    // Interrupts: digits over the Activate buttons and the Service lamps.
    Panel(p, QRect(3, 72, 224, 62), "Interrupts");
    for (int n = 0; n < 7; ++n) {
        char digit[2] = {char('1' + n), 0};
        Label(p, QRect(81 + 20 * n, 73, 16, 16), digit, Qt::AlignHCenter, 10);
    }
    Label(p, QRect(8, 90, 70, 18), "Activate");
    Label(p, QRect(8, 111, 70, 16), "Service");
    Well(p, QRect(79, 110, 140, 19), Qt::black);

    // Status: three lamps in a black strip.
    Panel(p, QRect(231, 31, 101, 103), "Status");
    Well(p, QRect(233, 74, 18, 52), Qt::black);
    Label(p, QRect(256, 76, 74, 14), "IO break");
    Label(p, QRect(256, 93, 74, 14), "IRQ break");
    Label(p, QRect(256, 110, 74, 14), "Running");

    // The target board.
    Board(p, QRect(337, 31, 218, 130));

    // Program: the white field of the disassembly lines.
    Panel(p, QRect(3, 137, 329, 187), "Program");
    Well(p, QRect(7, 164, 320, 156), Qt::white);

    // Registers: two edit columns and the special registers.
    // Right under the board, so that its title stays clear of the D0 and A0 edits.
    Panel(p, QRect(337, 161, 218, 302), "Registers");
    for (int k = 0; k < 8; ++k) {
        char d[3] = {'D', char('0' + k), 0};
        char a[3] = {'A', char('0' + k), 0};
        const int y = 175 + 39 * k / 2;
        Label(p, QRect(345, y, 24, 18), d);
        Label(p, QRect(441, y, 20, 18), a);
    }
    Label(p, QRect(345, 344, 24, 18), "PC");
    Label(p, QRect(441, 344, 20, 18), "asp");
    Label(p, QRect(430, 363, 30, 18), "USP");
    Label(p, QRect(345, 415, 40, 18), "SR");
    // The status register's bits over the SR edit's sixteen digits.
    struct BitLabel {
        int bit;
        const char* name;
    };
    const BitLabel bits[] = {{15, "T"}, {13, "S"}, {10, "I2"}, {9, "I1"}, {8, "I0"}, {4, "X"},
        {3, "N"}, {2, "Z"}, {1, "V"}, {0, "C"}};
    for (const BitLabel& b : bits) {
        const int x = 398 + 8 * (15 - b.bit);
        if (b.name[1] == 0) {
            Label(p, QRect(x - 4, 399, 16, 14), b.name, Qt::AlignHCenter, 8);
            continue;
        }
        // I2, I1, I0 in one digit's width each: the level digit as a subscript.
        const QFont letter = LabelFont(8), digit = LabelFont(6);
        const QString i = QStringLiteral("I"), level = QString(QChar(b.name[1]));
        const int width = QFontMetrics(letter).horizontalAdvance(i) +
            QFontMetrics(digit).horizontalAdvance(level);
        const int left = x + 4 - width / 2;
        p.setPen(LabelInk);
        p.setFont(letter);
        p.drawText(left, 409, i);
        p.setFont(digit);
        p.drawText(left + QFontMetrics(letter).horizontalAdvance(i), 411, level);
    }

    // Control: two lamps with their switches, the byte counter and its clear button.
    Panel(p, QRect(3, 327, 192, 136), "Control");
    Well(p, QRect(26, 362, 18, 35), Qt::black);
    Label(p, QRect(67, 363, 125, 17), "Exception handling");
    Label(p, QRect(67, 380, 125, 17), "ROM write E/D");
    Well(p, QRect(53, 419, 62, 18), Qt::black);
    Label(p, QRect(120, 419, 60, 18), "Bytes");

    // Stack: the view of the words around the SP.
    Panel(p, QRect(198, 327, 134, 136), "Stack");
    // Silver, so that the white marker of an unchanged SP still shows.
    Well(p, QRect(199, 343, 124, 120), QColor(184, 190, 196));

    // Memory: the dump's grey field along the bottom.
    Panel(p, QRect(3, 466, 552, 109), nullptr);
    p.fillRect(QRect(5, 469, 548, 104), QColor(176, 176, 172));
    return picture;
}

// The nine toolbar images, left to right: Load New, Reload, Breakpoints,
// Reset Simulator, Reset CPU, Run Slow, Run Fast, Halt, Simulator Setup.
QPixmap DrawToolbar()
{
    QPixmap strip(144, 16);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor folder(236, 196, 70), folderDark(160, 120, 30), blue(30, 80, 200);
    auto drawFolder = [&](int x) {
        QPainterPath back;
        back.moveTo(x + 1, 4);
        back.lineTo(x + 6, 4);
        back.lineTo(x + 7, 5);
        back.lineTo(x + 13, 5);
        back.lineTo(x + 13, 14);
        back.lineTo(x + 1, 14);
        back.closeSubpath();
        p.setPen(QPen(folderDark, 1));
        p.setBrush(folder.darker(110));
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(x + 1, 14);
        front.lineTo(x + 4, 8);
        front.lineTo(x + 15, 8);
        front.lineTo(x + 12.5, 14);
        front.closeSubpath();
        p.setBrush(folder);
        p.drawPath(front);
    };
    auto arrowHead = [&](QPointF tip, QPointF a, QPointF b, const QColor& c) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(a);
        head.lineTo(b);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(head);
    };
    // 0: an open folder.
    drawFolder(0);
    // 1: a folder with an arrow.
    drawFolder(16);
    p.setPen(QPen(QColor(20, 140, 40), 2));
    p.drawLine(QPointF(25, 1.5), QPointF(25, 6));
    arrowHead({25, 9}, {21.5, 5}, {28.5, 5}, QColor(20, 140, 40));
    // 2: a list.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(33.5, 1.5, 12, 13));
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QPointF(36.5, 4.5 + 3 * i), 1.2, 1.2);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(QPointF(39, 4.5 + 3 * i), QPointF(44, 4.5 + 3 * i));
    }
    // 3: a circular arrow.
    p.setPen(QPen(QColor(20, 120, 40), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(51, 3, 10, 10), 100 * 16, 280 * 16);
    arrowHead({60, 2}, {55.5, 1}, {58, 6.5}, QColor(20, 120, 40));
    // 4: a red R.
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(15);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(210, 20, 20));
    p.drawText(QRect(64, 0, 16, 16), Qt::AlignCenter, QStringLiteral("R"));
    // 5 and 6: one and two blue arrows.
    arrowHead({93, 8}, {84, 2}, {84, 14}, blue);
    arrowHead({104, 8}, {97, 3}, {97, 13}, blue);
    arrowHead({111, 8}, {104, 3}, {104, 13}, blue);
    // 7: a red stop sign.
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = (22.5 + 45 * i) * 3.14159265358979 / 180;
        octagon << QPointF(120 + 7 * std::cos(a), 8 + 7 * std::sin(a));
    }
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(210, 20, 20));
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(116.5, 8), QPointF(123.5, 8));
    // 8: a tool (a spanner): a steel head on an orange grip, since an all-grey
    // image looks the same whether the button is enabled or greyed.
    p.save();
    p.translate(136, 8);
    p.rotate(-45);
    p.setPen(QPen(QColor(70, 72, 78), 0.8));
    p.setBrush(QColor(150, 156, 166));
    p.drawRoundedRect(QRectF(-2, -1, 5, 3), 0.5, 0.5);
    QPainterPath jaw;
    jaw.addEllipse(QPointF(-3.5, 0.5), 4, 4);
    QPainterPath mouth;
    mouth.addRect(QRectF(-8, -1, 5, 3));
    p.drawPath(jaw.subtracted(mouth));
    p.setBrush(QColor(230, 110, 20));
    p.drawRoundedRect(QRectF(2.5, -1.5, 6, 4), 1.5, 1.5);
    p.restore();
    return strip;
}

}  // namespace

QPixmap LoadSimulatorPicture(const char* name)
{
    if (!name)
        return {};
    if (std::strcmp(name, "B_KALTU") == 0)
        return DrawPanel();
    if (std::strcmp(name, "135") == 0)
        return DrawToolbar();
    return {};
}
