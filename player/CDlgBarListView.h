#pragma once

// The playlist bar: one item per video with its 48 x 36 picture (or the file-type icon in icon
// mode) and its name. The pictures are made by a worker thread.

#include "CThumbnailWorker.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QListWidget;

class CDlgBarListView : public QWidget {
    Q_OBJECT
public:
    explicit CDlgBarListView(QWidget* parent);
    ~CDlgBarListView() override;

    // One placeholder item per play-list entry.
    void Fill(const QStringList& playList);
    // Shows the file-type icons instead of the pictures.
    void SetIconMode(bool iconMode);
    bool IconMode() const { return m_iconMode; }

    // Marks item `index` selected and focused and scrolls it into view; a change of selection
    // is reported through itemSelected.
    void SelectTrack(int index);
    int SelectedIndex() const;
    // Marks item `index` selected without reporting it.
    void ShowTrack(int index);
    // Marks item `index` as a recording that cannot be played: greyed, the "no picture" mark
    // on its picture, `why` as its tooltip.
    void MarkUnplayable(int index, const QString& why);
    bool IsMarkedUnplayable(int index) const { return m_unplayable.contains(index); }

    // Starts (or restarts) the picture worker: from the videos' frames or from the thumbnail
    // bitmaps next to them.
    void MakePicturesFromVideos();
    void MakePicturesFromBitmaps();
    // For tests: a maker of one's own.
    void StartPictureWorker(CThumbnailWorker::Maker maker);

    QListWidget* ListCtrl() const { return m_list; }
    const QList<QImage>& Pictures() const { return m_pictures; }
    CThumbnailWorker& Worker() { return m_worker; }

signals:
    void itemSelected(int index);
    void itemDoubleClicked(int index);

private:
    void SetPicture(int index, const QImage& picture);
    void ShowImages();

    QListWidget* m_list = nullptr;
    QStringList m_playList;
    QList<QImage> m_pictures;
    QSet<int> m_unplayable;
    bool m_iconMode = false;
    CThumbnailWorker m_worker;
};
