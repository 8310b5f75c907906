// The strict form decoder and the helpers that read request fields and JSON texts.
#include <gtest/gtest.h>

#include <map>

#include "server/AbAssigner.h"
#include "server/Form.h"
#include "server/JsonText.h"
#include "server/RequestFields.h"

namespace ServerTests {
namespace {

using Server::Form;

struct DecodeCase {
  // fields is compared in order and just for bodies that decode; for the refused ones it stays
  // empty and unused.
  std::string body;
  bool ok;
  std::vector<std::pair<std::string, std::string>> fields;
};

TEST(FormTest, DecodesStrictly) {
  // The last five bodies have well-formed escapes but bytes that are not UTF-8: a lone FF, an
  // overlong NUL, a surrogate, a value past U+10FFFF (F4 90 80 80 is 0x110000) and a sequence cut
  // short. A plain %00 is valid UTF-8 and is refused all the same.
  const std::vector<DecodeCase> cases = {
      {"a=1&b=two", true, {{"a", "1"}, {"b", "two"}}},
      {"os=Android+OS%2014", true, {{"os", "Android OS 14"}}},
      {"x=%2B%26%3D", true, {{"x", "+&="}}},
      {"empty=", true, {{"empty", ""}}},
      {"flag", true, {{"flag", ""}}},
      {"t=%C3%BCber%E2%82%AC%F0%9F%8E%AE",
       true,
       {{"t",
         "\xC3\xBC"
         "ber\xE2\x82\xAC\xF0\x9F\x8E\xAE"}}},
      {"", true, {}},
      {"a=1&a=2", false, {}},
      {"a=1&", false, {}},
      {"&a=1", false, {}},
      {"=1", false, {}},
      {"a=%", false, {}},
      {"a=%4", false, {}},
      {"a=%G0", false, {}},
      {"a=%00", false, {}},
      {"a=%FF", false, {}},
      {"a=%C0%80", false, {}},
      {"a=%ED%B0%80", false, {}},
      {"a=%F4%90%80%80", false, {}},
      {"a=%E2%82", false, {}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto form = Form::Decode(c.body, error);
    ASSERT_EQ(form.has_value(), c.ok) << c.body << " " << error;
    if (form) {
      EXPECT_EQ(form->Fields(), c.fields) << c.body;
    } else {
      EXPECT_FALSE(error.empty()) << c.body;
    }
  }
}

TEST(FormTest, LimitsFieldsAndLengths) {
  Form::Limits limits;
  limits.maxFields = 2;
  limits.maxValueLength = 4;
  std::string error;
  EXPECT_TRUE(Form::Decode("a=1234&b=1", limits, error));
  EXPECT_FALSE(Form::Decode("a=12345", limits, error));
  EXPECT_FALSE(Form::Decode("a=1&b=2&c=3", limits, error));
  // The value is short enough, so it is the 65-byte name that fails, against the name limit left
  // at its default.
  EXPECT_FALSE(Form::Decode(std::string(65, 'n') + "=1", limits, error));
}

TEST(FormTest, RequestFieldsCheckTypesAndRejectUnknownFields) {
  std::string error;
  const auto form = Form::Decode("n=-12&f=1&d=4.99&t=hi&extra=1", error);
  ASSERT_TRUE(form);
  Server::RequestFields fields(*form);
  EXPECT_EQ(fields.Integer("n", -100, 100), -12);
  EXPECT_TRUE(fields.Flag("f"));
  EXPECT_EQ(fields.Decimal("d"), "4.99");
  EXPECT_EQ(fields.Text("t", 8), "hi");
  EXPECT_FALSE(fields.OptionalText("absent", 8));
  // Each read above marks its field as known, and Finish() fails on what is left over. The absent
  // optional field is no error, as the message below names extra instead.
  EXPECT_FALSE(fields.Finish());
  EXPECT_EQ(fields.Error(), "unknown field extra");

  // The last text, twenty nines, is past the int64_t maximum of 19 digits and must fail rather
  // than wrap.
  for (const char* bad : {"", "+1", "1.0", " 1", "1e3", "0x10", "--1", "99999999999999999999"}) {
    int64_t value = 0;
    EXPECT_FALSE(Server::RequestFields::ParseInteger(bad, value)) << bad;
  }
  for (const char* bad : {"", ".5", "5.", "1.2.3", "1,2", "-1", "1e3"}) {
    EXPECT_FALSE(Server::RequestFields::IsDecimal(bad)) << bad;
  }
}

TEST(FormTest, JsonDepthIsBoundedBeforeParsing) {
  // Object, array, object give 3; the brackets inside the string are not counted.
  EXPECT_EQ(Server::JsonText::Depth(R"({"a":[1,{"b":"]]]"}]})"), 3);
  EXPECT_EQ(Server::JsonText::Depth(R"("unterminated)"), -1);
  EXPECT_TRUE(Server::JsonText::Parse("[[1]]", 2));
  EXPECT_FALSE(Server::JsonText::Parse("[[[1]]]", 2));
  EXPECT_FALSE(Server::JsonText::Parse(std::string(1000000, '['), 8));
  // The depth is fine here, so the refusal comes from the syntax.
  EXPECT_FALSE(Server::JsonText::Parse("{\"a\":", 8));
}

TEST(AbAssignerTest, GroupsFollowTheirWeightsAndStayPut) {
  // Each pair is a group and its weight. The weights add up to 4, so group 1 should get 3/4 of the
  // players, about 3000 of 4000, with 200 either way allowed below.
  const std::vector<Server::AbAssigner::Group> groups = {{0, 1}, {1, 3}, {2, 0}};
  std::map<int64_t, int> counts;
  for (int64_t player = 1; player <= 4000; ++player) {
    const int64_t group = Server::AbAssigner::Pick(player, 7, groups);
    EXPECT_EQ(group, Server::AbAssigner::Pick(player, 7, groups));
    ++counts[group];
  }
  EXPECT_EQ(counts.count(2), 0u) << "a group of weight 0 gets nobody";
  EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.05);
  // When the weights add up to 0 there is nobody to pick, and -1 says so.
  EXPECT_EQ(Server::AbAssigner::Pick(1, 7, {{0, 0}}), -1);
}

}  // namespace
}  // namespace ServerTests
