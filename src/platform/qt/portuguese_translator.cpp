/*
 * Gives Qt's own texts in European Portuguese. Each text is looked up in turn in a built-in table,
 * in the qt_pt_PT catalogue, and in the qtbase_pt_BR catalogue, whose answers are rewritten word
 * by word. Load fills the two inner translators, and translate consults them on every call.
 * European compiles its word patterns from kEuropeanWords once, on first use.
 */
#include "platform/qt/portuguese_translator.h"

#include <QLibraryInfo>
#include <QRegularExpression>
#include <cstring>
#include <utility>
#include <vector>

namespace brindoma::platform {

namespace {

// Whole words only, in both letter cases of their first letter.
const std::pair<const char*, const char*> kEuropeanWords[] = {
    {"arquivos", "ficheiros"},   {"arquivo", "ficheiro"},      {"Arquivos", "Ficheiros"},
    {"Arquivo", "Ficheiro"},     {"diretório", "pasta"},       {"Diretório", "Pasta"},
    {"diretórios", "pastas"},    {"Diretórios", "Pastas"},     {"salvar", "guardar"},
    {"Salvar", "Guardar"},       {"Excluir", "Eliminar"},      {"excluir", "eliminar"},
    {"tela", "ecrã"},            {"Tela", "Ecrã"},             {"usuário", "utilizador"},
    {"Usuário", "Utilizador"},   {"Detalhado", "Detalhes"},    {"Renomear", "Mudar o nome"},
    {"Selecionar", "Seleccionar"}, {"selecionar", "seleccionar"},
};

// What neither catalogue says, or says in words a Portuguese carer
// wouldn't use.
struct Own {
  // An entry is used only when both its context and its source match exactly; the disambiguation
  // and the count are not compared.
  const char* context;
  const char* source;
  const char* text;
};
// This table is searched before either catalogue, so its entries override them. "Open" appears
// under two contexts because the context is part of the match.
const Own kOwn[] = {
    {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
    {"QFileDialog", "File &name:", "&Nome do ficheiro:"},
    {"QFileDialog", "Look in:", "Procurar em:"},
    {"QFileDialog", "&Open", "&Abrir"},
    {"QFileDialog", "Open", "Abrir"},
    {"QFileDialog", "Detail View", "Ver detalhes"},
    {"QFileDialog", "List View", "Ver lista"},
    {"QFileDialog", "Back", "Recuar"},
    {"QFileDialog", "Forward", "Avançar"},
    {"QFileDialog", "Parent Directory", "Pasta acima"},
    {"QFileDialog", "Create New Folder", "Criar pasta nova"},
    {"QFileDialog", "Recent Places", "Locais recentes"},
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "File", "Ficheiro"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QFileSystemModel", "Name", "Nome"},
    {"QFileSystemModel", "Size", "Tamanho"},
    {"QFileSystemModel", "Type", "Tipo"},
    {"QFileSystemModel", "Date Modified", "Data de modificação"},
    {"QFileSystemModel", "My Computer", "O meu computador"},
    {"QFileSystemModel", "Computer", "Computador"},
    {"QPlatformTheme", "Cancel", "Cancelar"},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "&Yes", "&Sim"},
    {"QPlatformTheme", "&No", "&Não"},
    {"QPlatformTheme", "Open", "Abrir"},
};

}  // namespace

bool PortugueseTranslator::Load() {
  const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Either may be missing: the program's own texts stand without them.
  static_cast<void>(european_.load(QStringLiteral("qt_pt_PT"), path));
  static_cast<void>(brazilian_.load(QStringLiteral("qtbase_pt_BR"), path));
  return true;
}

QString PortugueseTranslator::European(QString text) {
  static const std::vector<std::pair<QRegularExpression, QString>> kWords = [] {
    std::vector<std::pair<QRegularExpression, QString>> words;
    for (const auto& [brazilian, european] : kEuropeanWords) {
      // The \b boundaries keep words whole, and the Unicode option makes accented letters such as
      // "ó" count as word letters. For example, "Salvar arquivo" becomes "Guardar ficheiro".
      words.emplace_back(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(brazilian)),
                                            QRegularExpression::UseUnicodePropertiesOption),
                         QString::fromUtf8(european));
    }
    return words;
  }();
  // Pairs are applied in table order, and each replaces every match in the text.
  for (const auto& [brazilian, european] : kWords) text.replace(brazilian, european);
  return text;
}

QString PortugueseTranslator::translate(const char* context, const char* source, const char* disambiguation,
                                        int n) const {
  for (const Own& own : kOwn) {
    if (std::strcmp(own.context, context) == 0 && std::strcmp(own.source, source) == 0) {
      return QString::fromUtf8(own.text);
    }
  }
  QString text = european_.translate(context, source, disambiguation, n);
  // An empty answer means the catalogue has no translation for the text.
  if (!text.isEmpty()) return text;
  text = brazilian_.translate(context, source, disambiguation, n);
  // An empty Brazilian answer is returned unchanged, meaning that no translation was found.
  return text.isEmpty() ? text : European(text);
}

}  // namespace brindoma::platform
