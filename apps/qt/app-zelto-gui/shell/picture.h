// picture: a label that downloads an image from a URL and shows it scaled to
// its own size, proportions kept. With several downloads in flight, each one
// that arrives without error replaces the picture.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class picture : public QLabel {
    Q_OBJECT

public:
    explicit picture(QWidget* parent = nullptr);
    ~picture() override;

    // Downloads `url` (width and height are not used). `onLoaded` replaces the
    // stored callback, which runs each time a picture arrives. An empty URL
    // hides the label and drops `onLoaded` without calling it.
    void load(const QString& url, int width, int height, std::function<void()> onLoaded);

public slots:
    // Shows the reply's image and calls the stored callback; a reply with an
    // error changes nothing.
    void pictureLoaded(QNetworkReply* reply);

private:
    QNetworkAccessManager* network_;
    std::function<void()> onLoaded_;
};
