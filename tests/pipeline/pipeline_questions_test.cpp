/*
 * Checks where a question raised by the pipeline goes: to the installed callback when there is
 * one, otherwise to the platform's message box. Asker plays the user: it stores each question and
 * hands back scripted answers in order. The first test runs the same text twice and sees by a run
 * phase whether the answer let that phase run; the second installs a callback, takes it away and
 * expects a box.
 */
#include "pipeline/tokens/pipeline_questions.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "pipeline/run/text_run.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::u8;
namespace p = platform;

// A callback that records each question and answers from a script.
struct Asker {
  std::vector<p::MessageBoxCall> asked;
  std::deque<int> answers;
  PipelineQuestions callback() {
    // The lambda holds a pointer to this Asker, so the Asker must not move or die while the
    // callback may still be called.
    return [this](const p::MessageBoxCall& call) {
      asked.push_back(call);
      if (answers.empty()) return int(p::IDOK);
      const int a = answers.front();
      answers.pop_front();
      return a;
    };
  }
};

// At namespace scope because the phase's lambda captures nothing; the test clears it before use.
std::vector<std::string> phases_seen;

class PipelineQuestionsTest : public testkit::RunWorld {
 protected:
  void report_run(const std::string& text_1251) {
    right_.set_text(cp1251::to_utf16(text_1251));
    std::string buf;
    translate_text(
        {.text = buf, .src = &right_, .report = &left_, .label = hBigLabel, .tag = kTagMainReport});
  }
  Asker asker_;
};

TEST_F(PipelineQuestionsTest, AQuestionGoesToTheCallbackAndItsAnswerSteersTheRun) {
  phases_seen.clear();
  add_run_phase({PhaseId::reports, "P3", [](TextRun&) { phases_seen.push_back("P3"); }});
  set_pipeline_questions(asker_.callback());
  const long shown = p::message_boxes_shown();
  const std::string slow(3001, ',');

  asker_.answers = {p::IDYES};  // load without the checks: a fast run
  report_run(slow);
  EXPECT_TRUE(phases_seen.empty());
  asker_.answers = {p::IDNO};
  report_run(slow);
  EXPECT_EQ(phases_seen, std::vector<std::string>{"P3"});

  ASSERT_EQ(asker_.asked.size(), 2u);
  for (const p::MessageBoxCall& q : asker_.asked) {
    EXPECT_EQ(q.owner, hBig);
    EXPECT_EQ(q.caption, u"Warning!");
    EXPECT_EQ(q.flags, unsigned(p::MB_YESNO | p::MB_ICONQUESTION));
    EXPECT_EQ(u8(cp1251::from_utf16(q.text)),
              "Текстът е без нормална пунктуация и ще се проверява бавно. Искате ли зареждане без проверка?");
  }
  EXPECT_EQ(p::message_boxes_shown(), shown);  // no box of the platform's
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PipelineQuestionsTest, WithoutACallbackTheyAreMessageBoxes) {
  set_pipeline_questions(asker_.callback());
  // A null callback takes the earlier one away, so asker_ must record nothing below.
  set_pipeline_questions(nullptr);
  answer(p::IDNO);
  EXPECT_EQ(pipeline_ask_a(hBig, "Продължи?"_cp, "Warning!", p::MB_YESNO), p::IDNO);
  EXPECT_TRUE(asker_.asked.empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)), "Продължи?");
  EXPECT_EQ(boxes()[0].owner, hBig);
}

}  // namespace
}  // namespace wb
