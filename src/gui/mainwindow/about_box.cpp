/*
 * Draws the program's icon in code at any size and builds the About dialog around it. drawIcon
 * paints on a 32-unit grid scaled to the pixmap, so programIcon gets the same picture at 16, 32,
 * 48 and 64 pixels and the dialog shows it at 48. The dialog stacks the icon beside the title and
 * version, a rule, the wrapped description and a second rule above an OK button that accepts it,
 * then fixes its own size from that layout.
 */
#include "mainwindow/about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/name_lists.h"

namespace bsql {

namespace {

// The pixmap starts transparent so only the drum is opaque; scaling by size/32 lets every
// coordinate below be given on a 32 by 32 grid, so at size 16 the drum's x range 4..28 becomes
// 2..14.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor body(149, 205, 155);  // the exercise window's green
    const QColor edge(46, 107, 55);
    p.setPen(QPen(edge, 1.2));
    // A drum: the side, then the top lid over it.
    QPainterPath side;
    side.moveTo(4, 7);
    side.lineTo(4, 25);
    // Starting at 180 degrees and sweeping 180 draws the lower half of the ellipse spanning x
    // 4..28 and y 21..29, from (4,25) round to (28,25), which gives the drum its rounded base.
    side.arcTo(QRectF(4, 21, 24, 8), 180, 180);
    side.lineTo(28, 7);
    side.closeSubpath();
    p.setBrush(body);
    p.drawPath(side);
    p.setBrush(body.lighter(125));
    // The lid comes after the side so it covers the side's flat top edge at y 7, the centre line
    // of the lid's 3..11 span.
    p.drawEllipse(QRectF(4, 3, 24, 8));
    p.setPen(edge);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // The pixel size is in grid units too, so the word grows and shrinks with the icon like the
    // shapes do.
    font.setPixelSize(8);
    p.setFont(font);
    p.drawText(QRectF(4, 12, 24, 12), Qt::AlignCenter, QStringLiteral("SQL"));
    return pixmap;
}

QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    // Each size is drawn on its own, so QIcon can hand out a pixmap drawn at the size asked for
    // instead of scaling one bitmap.
    for (int size : {16, 32, 48, 64}) icon.addPixmap(drawIcon(size));
    return icon;
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About ") + kApplicationTitle);

    iconLabel_ = new QLabel(this);
    iconLabel_->setPixmap(drawIcon(48));
    // The label is pinned to the 48 pixel pixmap so the layout gives it neither more nor less
    // room.
    iconLabel_->setFixedSize(48, 48);
    iconLabel_->setAccessibleName(tr("Program icon"));

    titleLabel_ = new QLabel(kApplicationTitle, this);
    QFont titleFont = titleLabel_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    titleLabel_->setFont(titleFont);

    versionLabel_ = new QLabel(tr("Version ") + versionText(), this);

    descriptionLabel_ =
        new QLabel(tr("A program made for the study and practice of SQL. Write statements "
                      "against a small database of a tax authority, run them, and have them "
                      "checked against the answers to the test questions."),
                   this);
    descriptionLabel_->setWordWrap(true);

    okButton_ = new QPushButton(tr("OK"), this);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    okButton_->setDefault(true);
    okButton_->setMinimumWidth(88);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    setObjectName(QStringLiteral("aboutBox"));
    iconLabel_->setObjectName(QStringLiteral("iconLabel"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    versionLabel_->setObjectName(QStringLiteral("versionLabel"));
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    okButton_->setObjectName(QStringLiteral("okButton"));

    auto* heading = new QVBoxLayout;
    heading->addWidget(titleLabel_);
    heading->addWidget(versionLabel_);

    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel_, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(heading, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addWidget(rule(this));
    layout->addWidget(descriptionLabel_);
    layout->addStretch(1);
    layout->addWidget(rule(this));
    layout->addLayout(buttons);

    // Its designed size, taller when a large font needs the room.
    const int height = std::max(230, layout->totalHeightForWidth(380));
    setFixedSize(380, height);
}

}  // namespace bsql
