// One board of the Open Board Format (.obf), read from its JSON: its name,
// its buttons in the grid's order, and its images. Every count and size is
// bounded before anything is kept: a board comes from outside and is
// untrusted.
//
//   std::string why;
//   auto board = OpenBoard::Parse(json_bytes, &why);
//   for (const OpenBoard::Button& b : board->buttons) ...
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace brindoma {

struct OpenBoard {
  static constexpr qint64 kMaxJsonBytes = 2 * 1024 * 1024;
  static constexpr int kMaxDepth = 24;
  static constexpr int kMaxButtons = 400;
  static constexpr int kMaxImages = 400;
  static constexpr int kMaxTextChars = 200;
  static constexpr qint64 kMaxDataUriBytes = 1024 * 1024;

  struct Button {
    QString id;
    QString label;
    QString vocalization;  // empty: the label is said
    QString image_id;
    QString load_board_id;    // a link to another board, by id
    QString load_board_path;  // or by path inside the zip
    QString action;           // ":clear", ":home"...; a button with one is no word
    bool sound = false;       // a button that plays a sound
  };
  struct Image {
    QString id;
    QString data;  // a data URI
    QString path;  // inside the zip
    bool url_only = false;
  };

  QString id;
  QString name;
  std::vector<Button> buttons;  // in the grid's order, then any the grid left out
  std::vector<Image> images;

  const Image* FindImage(const QString& id) const;

  // Nothing, and why (in Portuguese), when the JSON can't be a board.
  static std::optional<OpenBoard> Parse(const QByteArray& json, QString* why);
  // How deep the JSON nests, counted without parsing it (strings skipped).
  static int NestingDepth(const QByteArray& json);
  // An id as the format may write it: a string or a number.
  static QString IdOf(const QJsonValue& value);
};

}  // namespace brindoma
