// Typing date-times into the date/time edit beside Qt's date/time edit on the offscreen platform,
// 1,000 and 10,000 texts. Both show the format dd/mm/yyyy hh:nn and take the same twelve digit
// keys per text (ddmmyyyyhhnn, as a person types it), each section moving on to the next once its
// digits are in; before each text ours is emptied and Qt's set to a start value with its first
// section selected. Each key re-reads its section and sets the text anew on both sides; neither
// side paints. Afterwards every typed value and text must equal the sample's on both sides. The
// sides take turns over several rounds, each timed by this thread's processor time; the median
// round counts. The counters give each side's time per key, their ratio, and the edit's time per
// key as a ratio to the 1,000-text run: each text costs the same whatever came before it, so that
// ratio should stay near 1.
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "QtPeer.h"
#include "datetime/qvDateTimePicker.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
using qvbench::Median;
using qvbench::ThreadMicros;

namespace {

constexpr int Rounds = 3;
constexpr int KeysPerText = 12;

struct TSample {
  Word Year, Month, Day, Hour, Minute;
  TDateTime Value;
  String Keys;       // ddmmyyyyhhnn
  std::string Text;  // dd/mm/yyyy hh:nn
};

std::vector<TSample> MakeSamples(int N) {
  std::vector<TSample> S;
  S.reserve(static_cast<size_t>(N));
  for (int I = 0; I < N; ++I) {
    TSample X;
    X.Day = static_cast<Word>(1 + I % 28);
    X.Month = static_cast<Word>(1 + (I / 28) % 12);
    X.Year = static_cast<Word>(1990 + I % 40);
    X.Hour = static_cast<Word>(I % 24);
    X.Minute = static_cast<Word>((I * 7) % 60);
    X.Value = EncodeDate(X.Year, X.Month, X.Day) + EncodeTime(X.Hour, X.Minute, 0, 0);
    X.Keys = FormatDateTime(u"ddmmyyyyhhnn", X.Value);
    X.Text = StringToUtf8(FormatDateTime(u"dd/mm/yyyy hh:nn", X.Value));
    S.push_back(X);
  }
  return S;
}

std::map<int, double>& NsPerKey() {
  static std::map<int, double> M;
  return M;
}

void BM_TypeDateTimesBesideQtDateTimeEdit(benchmark::State& State) {
  InitializeUnit(Unit_UI());
  InitializeUnit(qv::Unit_qvDateTimePicker());
  FormatSettings = TFormatSettings::Create();
  TPlatformClock::SetManual(EncodeDate(2024, 3, 15) + 0.5);
  const int N = static_cast<int>(State.range(0));
  const std::vector<TSample> Samples = MakeSamples(N);

  auto* Form = Create<TForm>(nullptr);
  auto* E = Create<qv::TqvCalendarEdit>(Form);
  E->SetParent(Form);
  E->SetDataType(qv::qvDTEdtDateTime);
  E->SetDisplayFormat(u"dd/mm/yyyy hh:nn");

  qvbench::QtApp();
  QDateTimeEdit Q;
  Q.setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  Q.setTimeSpec(Qt::UTC);
  Q.show();
  const QDateTime QtStart(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);

  std::vector<TDateTime> EditValues(static_cast<size_t>(N));
  std::vector<String> EditTexts(static_cast<size_t>(N));
  std::vector<QDateTime> QtValues(static_cast<size_t>(N));
  std::vector<QString> QtTexts(static_cast<size_t>(N));
  std::vector<double> EditTimes, QtTimes;
  for (auto _ : State) {
    for (int Round = 0; Round < Rounds; ++Round) {
      double T0 = ThreadMicros();
      for (int I = 0; I < N; ++I) {
        E->SetDateTime(0);
        for (Char C : Samples[static_cast<size_t>(I)].Keys) {
          Word K = 0;
          Char Ch = C;
          E->KeyDown(K, Ch, {});
        }
        EditValues[static_cast<size_t>(I)] = E->DateTime();
        EditTexts[static_cast<size_t>(I)] = E->Text();
      }
      EditTimes.push_back(ThreadMicros() - T0);
      T0 = ThreadMicros();
      for (int I = 0; I < N; ++I) {
        Q.setDateTime(QtStart);
        Q.setSelectedSection(QDateTimeEdit::DaySection);
        for (Char C : Samples[static_cast<size_t>(I)].Keys) {
          const QChar Digit(static_cast<char16_t>(C));
          QKeyEvent Key(QEvent::KeyPress, Qt::Key_0 + (C - u'0'), Qt::NoModifier, QString(Digit));
          QCoreApplication::sendEvent(&Q, &Key);
        }
        QtValues[static_cast<size_t>(I)] = Q.dateTime();
        QtTexts[static_cast<size_t>(I)] = Q.text();
      }
      QtTimes.push_back(ThreadMicros() - T0);
    }
  }
  for (int I = 0; I < N; ++I) {
    const TSample& S = Samples[static_cast<size_t>(I)];
    const QDateTime& V = QtValues[static_cast<size_t>(I)];
    const bool QtRight = V.date() == QDate(S.Year, S.Month, S.Day) && V.time() == QTime(S.Hour, S.Minute) &&
                         QtTexts[static_cast<size_t>(I)].toStdString() == S.Text;
    const bool EditRight = std::abs(EditValues[static_cast<size_t>(I)] - S.Value) < 1e-7 &&
                           StringToUtf8(EditTexts[static_cast<size_t>(I)]) == S.Text;
    if (!QtRight || !EditRight) {
      State.SkipWithError(("text " + std::to_string(I) + " (" + S.Text + ") typed wrong: edit " +
                           StringToUtf8(EditTexts[static_cast<size_t>(I)]) + ", qt " +
                           QtTexts[static_cast<size_t>(I)].toStdString())
                              .c_str());
      break;
    }
  }
  const double Keys = static_cast<double>(N) * KeysPerText;
  const double EditPerKey = Median(EditTimes) * 1e3 / Keys, QtPerKey = Median(QtTimes) * 1e3 / Keys;
  NsPerKey()[N] = EditPerKey;
  State.counters["edit ns/key"] = EditPerKey;
  State.counters["qt ns/key"] = QtPerKey;
  State.counters["edit/qt"] = EditPerKey / QtPerKey;
  if (auto It = NsPerKey().find(1000); It != NsPerKey().end())
    State.counters["edit per key to 1000"] = EditPerKey / It->second;
  Form->Free();
  TPlatformClock::SetReal();
}

}  // namespace

BENCHMARK(BM_TypeDateTimesBesideQtDateTimeEdit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
