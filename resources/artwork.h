// The program's pictures, by resource id, drawn from code the first time
// they are asked for and kept. Every picture is opaque RGB32.
//
//   QImage up = resources::Bitmap(resources::kArrowUp);   // 64 x 64
//
// A switch user who cannot read must recognise each one, so every picture
// carries a shape (arrow, X, hand, telephone) and the words are a help
// for those who read.
#pragma once

#include <QImage>

namespace brindoma::resources {

enum BitmapId {
  kDeleteCell = 130,        // "Apagar imagem", arrow pointing left
  kNewLineCell = 131,       // "Nova linha", return arrow
  kArrowUp = 132,           // red arrow up: back
  kCursorAndMask = 133,     // blue bar on white
  kQuestionMark = 134,      // blue question mark on yellow, 64 x 64
  kLabelSair = 135,         // 50 x 14 labels, white on the menu colour
  kCursorOrMask = 136,      // white bar on black
  kArrowDown = 137,         // red arrow down: the symbols
  kRedX = 138,              // red X: leave
  kPhonesRing = 139,        // telephones in a ring of arrows: call
  kQuestionMarkLarge = 140, // blue question mark on yellow, 80 x 80
  kPhoneWall = 141,         // telephone behind a brick wall: hang up
  kLabelLigar = 143,
  kLabelDesligar = 144,
  kAlertNoConnection = 146,
  kAlertEnded = 147,
  kAlertNoCommunication = 148,
  kYes = 149,               // blue check mark
  kNo = 150,                // red hand
  kAlertNoCall = 153,
  kTitleAccept = 154,
  kAlertAccepted = 155,
  kAlertRefused = 156,
  kAlertAlreadyInCall = 157,
  kTitleWait = 158,
  kAlertBusy = 160,
  kLabelSimbolos = 162,
  kCancelCall = 163,        // red X on grey, 80 x 80
  kTitleExit = 200,         // the red X of "Sair" and "Quer Sair do Programa?"
  kMoreCell = 201,          // "Mais", a double arrow to the right: the next page
  kSpeakCell = 202,         // "Falar", a face speaking: the line said aloud
  kRecentIcon = 203,        // "Recentes" in the category list, a clock
  kConversationIcon = 204,  // "Conversa": two speech bubbles, one each side
};

enum IconId {
  kIconAbout = 128,
  kIconWindow = 152,
};

// Null for an id the program doesn't have.
QImage Bitmap(int id);
QImage Icon(int id);

}  // namespace brindoma::resources
