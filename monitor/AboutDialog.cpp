/*
 * Builds the About box in code: the icon in a left column, the texts and the Close button in a
 * right one. initialize runs once from the constructor and creates the widgets as children of the
 * dialog, so they go with it. The object names let the labels and the button be found from
 * outside.
 */
#include "AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    initialize();
}

void AboutDialog::initialize()
{
    setWindowTitle(tr("About this app"));

    // Passing the dialog installs this as its layout; the columns added to it are then owned by
    // it.
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    auto *leftColumn = new QVBoxLayout;
    auto *rightColumn = new QVBoxLayout;
    layout->addLayout(leftColumn);
    layout->addLayout(rightColumn);

    // rendered at the screen's pixel density, shown IconWidth device-independent pixels wide
    const qreal ratio = screen() ? screen()->devicePixelRatio() : devicePixelRatioF();
    QPixmap icon(QStringLiteral(":/images/app_icon_mac.svg"));
    if (!icon.isNull()) {
        // With a ratio of 2 the picture becomes 192 pixels wide, and the ratio set on the next
        // line makes it count as 96 again.
        icon = icon.scaledToWidth(int(ratio * qreal(IconWidth)), Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
    }
    auto *iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setPixmap(icon);
    leftColumn->addWidget(iconLabel);
    // Takes up the spare height below the icon and so holds it at the top.
    leftColumn->addItem(new QSpacerItem(32, 32, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *titleLabel = new QLabel(tr("Vistrela Process Monitor"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Bold);
    titleLabel->setFont(titleFont);
    rightColumn->addWidget(titleLabel);

    auto *versionLabel = new QLabel(tr("Version %1").arg(VersionText), this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    rightColumn->addWidget(versionLabel);

    auto *noteLabel = new QLabel(tr("This app is a part of Vistrela. It is licensed with Vistrela."), this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    // Lets the sentence break over lines instead of forcing the dialog wide.
    noteLabel->setWordWrap(true);
    rightColumn->addWidget(noteLabel);

    auto *rightsLabel = new QLabel(
        QStringLiteral("Copyright (C) 2026 Morvane. All rights reserved."), this);
    rightsLabel->setObjectName(QStringLiteral("rightsLabel"));
    QFont rightsFont = rightsLabel->font();
    rightsFont.setPixelSize(10);
    rightsLabel->setFont(rightsFont);
    rightColumn->addWidget(rightsLabel);

    // Grows in both directions, which pushes the button row to the bottom edge.
    rightColumn->addItem(new QSpacerItem(32, 32, QSizePolicy::Expanding, QSizePolicy::Expanding));

    auto *buttonRow = new QHBoxLayout;
    // Takes the spare width, so Close sits on the right.
    buttonRow->addItem(new QSpacerItem(32, 32, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Goes through close rather than accept, so a delete-on-close attribute set by the caller
    // takes effect.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttonRow->addWidget(closeButton);
    rightColumn->addLayout(buttonRow);

    // Just the starting size; the layout still enforces its minimum.
    resize(420, 220);
}
