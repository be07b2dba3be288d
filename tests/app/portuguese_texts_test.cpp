// Every window and box of the program, and every text on it that a user or
// a carer reads, against the words we have checked are European Portuguese:
// a word left in English (or in Brazilian) fails here until someone looks
// at it.
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <iostream>

#include "app/about_box.h"
#include "app/constants.h"
#include "app/preferences_dialog.h"
#include "board/screen_signs.h"
#include "dialogs/choice_dialog.h"
#include "phone/phone_dialog.h"
#include "profiles/profile_add.h"
#include "profiles/profile_configure.h"
#include "resources/strings.h"
#include "support/two_copies.h"

namespace brindoma {
namespace {

// Words checked by a Portuguese reader. Names (Brindoma, OpenMoji, Tamsorel),
// abbreviations a Portuguese desktop uses as they are (OK, IPv4, PNG...),
// and the words of the program's own file names are here too.
const char* const kAllowed =
    "a à abrir acerca adicionar ainda ao aos após aprender associada até b bmp botão brindoma by cabem cada "
    "carregue cancelar chamada cc código com comando comunicação computador configurar contar da das de "
    "dentro depois descansar desligada direito dizer do doc dos durante e ecrã em emparelhados endereço "
    "escolhida escreva esquerdo está este faz falar ficheiro gnu gpl guardar histórico ignorar imagem "
    "imagens instruções ipv jogos jpeg licença ligação ligações lista livre manípulo marcado md mensagem "
    "mensagens mesma moldura ms n nome não nem nova o ok openmoji org os ou outro página palavras para "
    "passo pasta perfil perfis perguntar png por porta posterior preferências premido pressão primeiro programa quadrado "
    "quadro quando quem readme recentes rede remover ricos sa sair seleccionar seleccione share sim símbolos "
    "só som sugestões tamanho tamsorel tecla teclas telemóveis telemóvel tocar uma usr varrimento velocidade "
    "versão voltas volume um ex space return f clássica imagem chega chegar escreve fala fonte código-fonte "
    "orgmoji píxeis receber voltar menu essenciais necessidades antes apagar by-sa continuar deste enviar erro "
    "escolha faz-se fechar foi gz há iniciar ler ligar ligue-a min na novo pela possível que rato se sem sons "
    "tentar número neste dois quadros precisam mais espaço quer sua conversa importar exportar";

class PortugueseTextsTest : public testing::TwoCopiesTest {
 protected:
  // The texts of the window on top, then it closes.
  QStringList TopTexts() {
    auto* top = a.top();
    if (!top) return {"(nenhuma janela)"};
    const QStringList texts = top->ShownTexts();
    a.platform().Do([&] { top->EndModal(0); });
    world.RunFor(10);
    return texts;
  }
  void Do(const std::function<void()>& action) { a.platform().Do(action); }
};

TEST_F(PortugueseTextsTest, EveryWindowAndBoxReadsInEuropeanPortuguese) {
  std::vector<std::pair<std::string, QStringList>> windows;
  windows.push_back({"janela principal", a.main_window().ShownTexts()});
  Do([&] { a.dlg().OnSystemCommand(kCommandPreferences); });
  auto* preferences = a.Top<PreferencesDialog>();
  ASSERT_TRUE(preferences);
  Do([&] {
    preferences->step_box()->SetText("abc");
    preferences->ok_button()->Click();  // a box: the number is out of range
    preferences->step_box()->SetText("1000");
    preferences->cell_button()->Click();
    preferences->ok_button()->Click();  // a box: the cells can't show
    preferences->cell_button()->Click();
    preferences->cell_button()->Click();
  });
  windows.push_back({"Preferências", TopTexts()});
  Do([&] { a.dlg().OnSystemCommand(kCommandPhone); });
  windows.push_back({"Telemóvel", TopTexts()});
  Do([&] { a.dlg().OnSystemCommand(kCommandAbout); });
  windows.push_back({"Acerca", TopTexts()});
  Do([&] { a.dlg().OnSystemCommand(kCommandConfigure); });
  auto* configure = a.Top<ProfileConfigure>();
  ASSERT_TRUE(configure);
  windows.push_back({"Configurar", a.top()->ShownTexts()});
  a.platform().ScriptChooser(std::nullopt);
  Do([&] { configure->OnChoosePicture(); });
  a.platform().ScriptMessageBox(platform::MessageBoxResult::kNo);
  Do([&] { configure->OnRemove(); });  // a box: the question before removing
  Do([&] { configure->OnAdd(); });
  windows.push_back({"Adicionar", TopTexts()});
  Do([&] { configure->window()->EndModal(0); });
  world.RunFor(10);
  // B calls A: the accept question.
  Call(b);
  world.RunFor(10);
  windows.push_back({"Atender", TopTexts()});
  // A calls: the selection of whom to call.
  world.RunFor(6000);
  Do([&] { a.dlg().call().ChooseAndCall(); });
  windows.push_back({"Ligar", TopTexts()});

  QStringList boxes;
  for (const auto& box : a.platform().message_boxes()) boxes << box.text;
  windows.push_back({"caixas de mensagem", boxes});
  windows.push_back({"escolha de ficheiro", QStringList(a.platform().chooser_filters().begin(),
                                                         a.platform().chooser_filters().end())});
  QStringList own = AboutBox::Lines();
  for (int id = 100; id < 120; ++id) own << resources::String(id);
  own << kRestSignText << "Em chamada com";
  windows.push_back({"textos do programa", own});

  const QSet<QString> allowed = [] {
    QSet<QString> words;
    for (const QString& word : QString::fromUtf8(kAllowed).split(u' ', Qt::SkipEmptyParts)) words.insert(word);
    return words;
  }();
  const QRegularExpression word_pattern(QStringLiteral("[\\p{L}-]+"), QRegularExpression::UseUnicodePropertiesOption);
  for (const auto& [window, texts] : windows) {
    EXPECT_FALSE(texts.isEmpty()) << window;
    if (qEnvironmentVariableIsSet("BRINDOMA_SHOW_TEXTS")) std::cout << window << ": " << texts.join(" | ").toStdString() << "\n";
    for (const QString& text : texts) {
      for (auto it = word_pattern.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured().toLower();
        EXPECT_TRUE(allowed.contains(word)) << window << ": \"" << word.toStdString() << "\" in \"" << text.toStdString()
                                            << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace brindoma
