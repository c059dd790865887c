// Message-list files of the screens, in code page 932 with CR LF lines
// (ConfigMessage.txt comes with the framework's files). They mix ASCII and
// Japanese so that two-byte text shows everywhere a screen types it; "\p" is
// the player's name, "\t" a place, species or entered text, "\n" a line break.
#include <string>
#include <vector>

#include "demo_writer.h"
#include "framework/message_list.h"
#include "platform/text.h"

namespace {

void WriteList(DemoWriter& out, const char* name, const std::vector<std::string>& utf8Lines) {
    std::string text;
    for (const std::string& line : utf8Lines) text += Utf8ToCp932(line) + "\r\n";
    out.WriteText(std::string(MessageFolder) + "\\" + name, text);
}

}  // namespace

void WriteTextDemoData(DemoWriter& out) {
    WriteList(out, "SexSelectMessage.txt", {"あなたは男の子？　それとも女の子？\\nChoose with Left and Right."});
    WriteList(out, "PauseMessage.txt",
              {
                  "\\pの人形たちの様子を見る。 (Party)",
                  "人形の図鑑を開く。 (Encyclopedia)",
                  "持ち物を確認する。 (Bag)",
                  "\\pのプロフィールを見る。 (Profile)",
                  "ここまでの冒険を記録する。 (Save)",
                  "設定を変更する。 (Options)",
              });
    WriteList(out, "DollSealMapMessage.txt",
              {
                  "はじまりの場所で出会った。",
                  "\\t で出会った。",
                  "交換で出会った。 (trade)",
                  "大会で出会った。 (tournament)",
                  "遠い所で出会った。 (far away)",
              });
    WriteList(out, "TextInputMessage.txt",
              {
                  "あなたの名前を入力してください。 (Enter your name.)",
                  "人形の名前を入力してください。 (Name the puppet.)",
                  "ボックスの名前を入力してください。 (Name the box.)",
                  "その名前は使えません。 (That name can't be used.)",
              });
    WriteList(out, "TextInputCaption.txt", {"Your name", "\\tの名前", "Box name"});
    WriteList(out, "TextInputCheckMessage.txt", {"「\\t」でよろしいですか？\\nEnter: yes  Backspace: no"});
}
