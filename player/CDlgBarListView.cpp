/*
 * Shows the play list as a single row of pictures and reports the user's choices. The list items,
 * m_pictures and m_playList share one index, and m_unplayable holds indexes into them. Fill sets
 * them all up with placeholders; a picture worker started afterwards delivers real pictures one at
 * a time to SetPicture. The pictures are kept in icon mode too, so switching back needs no new
 * work.
 */
#include "CDlgBarListView.h"

#include "PlayerIcons.h"
#include "Thumbnails.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

CDlgBarListView::CDlgBarListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CDlgBarListView"));
    setAccessibleName(QStringLiteral("Playlist bar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListCtrl"));
    m_list->setAccessibleName(QStringLiteral("Playlist"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(kPictureWidth, kPictureHeight));
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(4);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, QColor(kAppWorkspaceRgb));
    palette.setColor(QPalette::Text, Qt::white);
    // The selection stays visible when the list loses the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_list->setPalette(palette);
    layout->addWidget(m_list);
    setFixedHeight(86);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when no item is current, which is not a selection to report.
        if (row >= 0) {
            emit itemSelected(row);
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit itemDoubleClicked(m_list->row(item)); });
    connect(&m_worker, &CThumbnailWorker::pictureReady, this, &CDlgBarListView::SetPicture);
}

CDlgBarListView::~CDlgBarListView() {
    // Ends the worker while the list and pictures it delivers to still exist.
    m_worker.StopAndWait();
}

void CDlgBarListView::Fill(const QStringList& playList) {
    // Pictures are matched to items by index alone, so the worker must stop before the indexes
    // take on a new meaning.
    m_worker.StopAndWait();
    m_playList = playList;
    m_pictures.clear();
    m_unplayable.clear();
    // Clearing and refilling can change the current row; the blocker keeps that from being
    // reported as a selection.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const QImage placeholder = MakePlaceholderPicture();
    for (const QString& path : playList) {
        m_pictures.append(placeholder);
        auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_list);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    ShowImages();
}

void CDlgBarListView::SetIconMode(bool iconMode) {
    m_iconMode = iconMode;
    m_list->setIconSize(iconMode ? QSize(32, 32) : QSize(kPictureWidth, kPictureHeight));
    ShowImages();
}

// In icon mode the items share one file icon; otherwise each gets its stored picture, with any
// unplayable mark already drawn in.
void CDlgBarListView::ShowImages() {
    const QIcon fileIcon(DrawPlayerIcon(PlayerIcon::VideoFile, 32));
    for (int i = 0; i < m_list->count(); ++i) {
        m_list->item(i)->setIcon(m_iconMode ? fileIcon
                                            : QIcon(QPixmap::fromImage(m_pictures.value(i))));
    }
}

void CDlgBarListView::SetPicture(int index, const QImage& picture) {
    if (index < 0 || index >= m_pictures.size()) {
        return;
    }
    // The worker's picture comes without the mark, so an item found unplayable before its picture
    // was ready gets the mark here.
    m_pictures[index] = m_unplayable.contains(index) ? MarkedPicture(picture) : picture;
    if (!m_iconMode && index < m_list->count()) {
        m_list->item(index)->setIcon(QIcon(QPixmap::fromImage(m_pictures[index])));
    }
}

// Selecting the row that is already current emits no itemSelected, because currentRowChanged fires
// only on a change; the item is still scrolled into view.
void CDlgBarListView::SelectTrack(int index) {
    if (index < 0 || index >= m_list->count()) {
        return;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
}

void CDlgBarListView::ShowTrack(int index) {
    if (index < 0 || index >= m_list->count() || index == m_list->currentRow()) {
        return;
    }
    // The blocker is what sets this apart from SelectTrack: the row changes without itemSelected,
    // so following the playing track is not taken for a request to play it.
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
}

void CDlgBarListView::MarkUnplayable(int index, const QString& why) {
    if (index < 0 || index >= m_list->count()) {
        return;
    }
    QListWidgetItem* item = m_list->item(index);
    item->setToolTip(why);
    // Dark enough to read on the workspace colour, unlike the white of the others.
    item->setForeground(QColor(0x40, 0x40, 0x40));
    // The mark is drawn into the stored picture, so it is added once only; a repeated call just
    // renews the tooltip and colour.
    if (!m_unplayable.contains(index)) {
        m_unplayable.insert(index);
        m_pictures[index] = MarkedPicture(m_pictures[index]);
        if (!m_iconMode) {
            item->setIcon(QIcon(QPixmap::fromImage(m_pictures[index])));
        }
    }
}

int CDlgBarListView::SelectedIndex() const {
    return m_list->currentRow();
}

void CDlgBarListView::MakePicturesFromVideos() {
    StartPictureWorker(&MakeVideoPicture);
}

void CDlgBarListView::MakePicturesFromBitmaps() {
    StartPictureWorker(&MakeBitmapPicture);
}

// Works on the play list and pictures of the last Fill, which therefore has to come first.
void CDlgBarListView::StartPictureWorker(CThumbnailWorker::Maker maker) {
    m_worker.Start(m_playList, m_pictures, std::move(maker));
}

#include "moc_CDlgBarListView.cpp"
