// Every stored value of the member checks, bit for bit, against the hand
// calculation of tests/calc/data/gj_generate.py (--records prints this
// table): each formula evaluated in double from the stored singles in the
// order the report writes it, each result stored single. A formula
// evaluated in single precision, or a quantity kept in double where it is
// stored single, shows here in the last bit although the report's three
// decimals may hide it.
#include <gtest/gtest.h>

#include <string>

#include "calc/internal/member_records.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using calc_test::kAlu;
using calc_test::kAluDeep;
using calc_test::kAluSlim;
using calc_test::kHorizontal;
using calc_test::kVertical;
using calc_test::kWeak;

struct UnitValues {
  float qsk, Ba, Mw, Qw, C, U;
};

// The cases use designated initialisers, so a field left out is silently zero: the test then
// expects 0 for it, or dereferences a null profile. When adding a case, fill in every field that
// is not meant to be 0.
struct RecordCase {
  // Becomes the suffix of the test name through the generator at the end of the table, so it must
  // be unique and hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  calc_test::MemberInputs in;
  const SectionProfile* profile;
  // Where width equals span the two kinds differ. vertical_edge has 3600.4999 on 3600.4999 and
  // expects a trapezoidal unit with Ba 1.80025 and C 2, while horizontal_triangular has 1200 on
  // 1200 and expects Ba and C of 0. Keep both cases when touching the comparison that picks the
  // shape.
  UnitValues u1, u2;
  float Mw, Qwk;
  // Kept in double, unlike its neighbours: a literal such as 0x1.48819a57901d3p+3 has more bits
  // than a single can hold, so declaring this float would round the expected value and break the
  // comparison.
  double W;
  float sigma, Q, tau, U, Du, Du4;
};

// EXPECT_EQ compares with plain ==, whereas EXPECT_FLOAT_EQ would let a difference of a few last
// bits pass. If a computed field were double, the expected single would be widened and the surplus
// bits would show as a mismatch. The checks are non-fatal, so one run lists each field that is
// off.
void ExpectUnit(const MemberUnit& got, const UnitValues& want, const char* unit) {
  // Both units go through the same lines, so without this trace a failure would not tell which
  // unit it belongs to.
  SCOPED_TRACE(unit);
  EXPECT_EQ(got.qsk, want.qsk);
  EXPECT_EQ(got.Ba, want.Ba);
  EXPECT_EQ(got.Mw, want.Mw);
  EXPECT_EQ(got.Qw, want.Qw);
  EXPECT_EQ(got.C, want.C);
  EXPECT_EQ(got.U, want.U);
}

// A template so that the results of ComputeVertical and ComputeHorizontal can share one set of
// checks; a record needs only members of these names.
template <class Record>
void ExpectRecord(const Record& r, const RecordCase& c) {
  ExpectUnit(r.unit1, c.u1, "unit 1");
  ExpectUnit(r.unit2, c.u2, "unit 2");
  // The totals are sums over the two units: in vertical_trapezoidal 0.3469 + 0.2705 gives Mw
  // 0.6174, and Qwk and U add up in the same way. Checking the units first shows whether a wrong
  // total comes from a unit or from the addition.
  EXPECT_EQ(r.Mw, c.Mw);
  EXPECT_EQ(r.Qwk, c.Qwk);
  EXPECT_EQ(r.strength.W, c.W);
  EXPECT_EQ(r.strength.sigma, c.sigma);
  // In the table Q is 1.4 times Qwk: vertical_mixed has 0.6890625 × 1.4 = 0.9646875.
  EXPECT_EQ(r.strength.Q, c.Q);
  EXPECT_EQ(r.strength.tau, c.tau);
  EXPECT_EQ(r.stiffness.U, c.U);
  // Du is U divided by the span in millimetres, the height for a vertical member and Wsk for a
  // horizontal one: 11.459 / 2400 = 0.0047746 in vertical_trapezoidal.
  EXPECT_EQ(r.stiffness.Du, c.Du);
  // Du4 is Du rounded to four decimals and then stored single, so it can lie on either side of Du:
  // 0.0047746 becomes 0.0048, and 0.001018 in horizontal_trapezoidal becomes 0.001.
  EXPECT_EQ(r.stiffness.Du4, c.Du4);
}

class StoredValues : public ::testing::TestWithParam<RecordCase> {};

TEST_P(StoredValues, MatchHandCalculationBitForBit) {
  const RecordCase& c = GetParam();
  const calc_test::MemberInputs& m = c.in;
  // The kind is a template argument of ReadMemberInputs, so the run-time value has to be turned
  // into a branch here.
  if (m.kind == calc_test::kVertical) {
    // The three texts are the two unit widths and then the height. They go through the real
    // reader, so the expected bits also depend on how the text is converted to a stored single.
    auto in = ReadMemberInputs<MemberKind::Vertical>(m.wk, {m.a, m.b, m.c}, *c.profile);
    // Must stay an ASSERT: it leaves the test on a refusal, before the value is dereferenced on
    // the next line.
    ASSERT_TRUE(in);
    ExpectRecord(ComputeVertical(*in.value), c);
  } else {
    // Here the texts are Wsk, Hsk and Hsk1. Unit 2 takes Hsk1 and unit 1 the rest, 2100 − 900 =
    // 1200. That subtraction leaves its mark: Ba of unit 1 is 0x1.333332p-1, one last bit below
    // the 0x1.333334p-1 that a typed 1200 gives in vertical_trapezoidal, so the two literals must
    // not be made equal.
    auto in = ReadMemberInputs<MemberKind::Horizontal>(m.wk, {m.a, m.b, m.c}, *c.profile);
    ASSERT_TRUE(in);
    ExpectRecord(ComputeHorizontal(*in.value), c);
  }
}

// Unit fields: qsk, Ba, Mw, Qw, C, U (Ba and C are 0 for a triangular
// unit); then Mw, Qwk, W, σ, Q, τ, U, Du, Du4. Each literal but W's is a
// single value written exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(
        RecordCase{.name = "vertical_trapezoidal",
                   .in = {kVertical, 0.876f, "1200", "900", "2400"},
                   .profile = &kAlu,
                   .u1 = {0x1.0d1b72p-1, 0x1.333334p-1,
                          0x1.6338b8p-2, 0x1.e4649cp-2, 0x1.69p+1, 0x1.9ade7ep+2},
                   .u2 = {0x1.93a92ap-2, 0x1.ccccccp-2,
                          0x1.150322p-2, 0x1.8991bep-2, 0x1.79d1p+1, 0x1.4281a4p+2},
                   .Mw = 0x1.3c1decp-1,
                   .Qwk = 0x1.b6fb2cp-1,
                   .W = 0x1.48819a57901d3p+3,
                   .sigma = 0x1.34b538p+6,
                   .Q = 0x1.33496cp+0,
                   .tau = 0x1.d8505cp+3,
                   .U = 0x1.6eb01p+3,
                   .Du = 0x1.38e828p-8,
                   .Du4 = 0x1.3a92a4p-8},
        RecordCase{.name = "vertical_mixed",
                   .in = {kVertical, 1.25f, "1800", "1200", "1500"},
                   .profile = &kAluSlim,
                   .u1 = {0x1.ep-1, 0x0p+0, 0x1.68p-3, 0x1.68p-2, 0x0p+0, 0x1.25fd52p+2},
                   .u2 = {0x1.8p-1, 0x1.333334p-1,
                          0x1.53d70ap-3, 0x1.599998p-2, 0x1.302752p+1, 0x1.176e62p+2},
                   .Mw = 0x1.5deb84p-2,
                   .Qwk = 0x1.60ccccp-1,
                   .W = 0x1.6ba25a0c29596p+2,
                   .sigma = 0x1.155642p+7,
                   .Q = 0x1.edeb84p-1,
                   .tau = 0x1.2f431ep+4,
                   .U = 0x1.1eb5dap+3,
                   .Du = 0x1.877488p-8,
                   .Du4 = 0x1.89374cp-8},
        RecordCase{.name = "vertical_wide_second",
                   .in = {kVertical, 1.5f, "900", "2000", "1800"},
                   .profile = &kWeak,
                   .u1 = {0x1.599998p-1, 0x1.ccccccp-2,
                          0x1.009ba4p-2, 0x1.d28f5ap-2, 0x1.69p+1, 0x1.3d366cp+6},
                   .u2 = {0x1.599998p+0, 0x0p+0,
                          0x1.753f7ap-2, 0x1.370a3cp-1, 0x0p+0, 0x1.c1e5a6p+6},
                   .Mw = 0x1.3aed9p-1,
                   .Qwk = 0x1.1028f4p+0,
                   .W = 0x1.474550a088358p+3,
                   .sigma = 0x1.876c5ap+8,
                   .Q = 0x1.7d0622p+0,
                   .tau = 0x1.dc47acp+7,
                   .U = 0x1.7f8e08p+7,
                   .Du = 0x1.b4667p-4,
                   .Du4 = 0x1.b43958p-4},
        RecordCase{.name = "horizontal_trapezoidal",
                   .in = {kHorizontal, 0.876f, "1500", "2100", "900"},
                   .profile = &kAlu,
                   .u1 = {0x1.0d1b7p-1, 0x1.333332p-1,
                          0x1.dc51dap-4, 0x1.e46498p-3, 0x1.302754p+1, 0x1.a6921p-1},
                   .u2 = {0x1.93a92ap-2, 0x1.ccccccp-2,
                          0x1.8f9fccp-4, 0x1.a7d806p-3, 0x1.58793ep+1, 0x1.66f0fcp-1},
                   .Mw = 0x1.b5f8d4p-3,
                   .Qwk = 0x1.c61e5p-2,
                   .W = 0x1.c7231cc3ccebfp+1,
                   .sigma = 0x1.abb5p+4,
                   .Q = 0x1.3de204p-1,
                   .tau = 0x1.e899bcp+2,
                   .U = 0x1.86c186p+0,
                   .Du = 0x1.0ac18ep-10,
                   .Du4 = 0x1.0624dep-10},
        RecordCase{.name = "horizontal_triangular",
                   .in = {kHorizontal, 1.25f, "1200", "2400", "1200"},
                   .profile = &kAluSlim,
                   .u1 = {0x1.8p-1, 0x0p+0, 0x1.70a3d8p-4, 0x1.cccccep-3, 0x0p+0, 0x1.81568ap+0},
                   .u2 = {0x1.8p-1, 0x0p+0, 0x1.70a3d8p-4, 0x1.cccccep-3, 0x0p+0, 0x1.81568ap+0},
                   .Mw = 0x1.70a3d8p-3,
                   .Qwk = 0x1.cccccep-2,
                   .W = 0x1.7f1680b18ee5dp+1,
                   .sigma = 0x1.242c86p+6,
                   .Q = 0x1.428f5cp-1,
                   .tau = 0x1.8c18f8p+3,
                   .U = 0x1.81568ap+1,
                   .Du = 0x1.48d26p-9,
                   .Du4 = 0x1.47ae14p-9},
        RecordCase{.name = "horizontal_mixed",
                   .in = {kHorizontal, 2.5f, "1000", "2400", "600"},
                   .profile = &kWeak,
                   .u1 = {0x1.4p+0, 0x0p+0, 0x1.aaaaaap-4, 0x1.4p-2, 0x0p+0, 0x1.3d75d8p+3},
                   .u2 = {0x1.8p-1, 0x1.333334p-2,
                          0x1.51eb84p-4, 0x1.0cccccp-2, 0x1.58793ep+1, 0x1.004e04p+3},
                   .Mw = 0x1.7e4b18p-3,
                   .Qwk = 0x1.266666p-1,
                   .W = 0x1.8d46bd6cd879ap+1,
                   .sigma = 0x1.db26cap+6,
                   .Q = 0x1.9c28f6p-1,
                   .tau = 0x1.01999ap+7,
                   .U = 0x1.1ee1eep+4,
                   .Du = 0x1.25c48ap-6,
                   .Du4 = 0x1.25460ap-6},
        RecordCase{.name = "vertical_edge",
                   .in = {kVertical, 0.5073f, "3600.4999", "1234.4999", "3600.4999"},
                   .profile = &kAluDeep,
                   .u1 = {0x1.d397b6p-1, 0x1.ccdd2ep+0,
                          0x1.f923eap-1, 0x1.a4e44cp-1, 0x1p+1, 0x1.08cd32p+4},
                   .u2 = {0x1.40a564p-2, 0x1.3c083p-1,
                          0x1.f33aep-2, 0x1.de489ep-2, 0x1.7d6962p+1, 0x1.0e8a7p+3},
                   .Mw = 0x1.7960acp+0,
                   .Qwk = 0x1.4a044ep+0,
                   .W = 0x1.882aff5bd1c94p+4,
                   .sigma = 0x1.3783bap+6,
                   .Q = 0x1.ce0606p+0,
                   .tau = 0x1.46f3eap+3,
                   .U = 0x1.90126ap+4,
                   .Du = 0x1.c72138p-8,
                   .Du4 = 0x1.c432cap-8},
        RecordCase{.name = "horizontal_edge",
                   .in = {kHorizontal, 1.2345f, "1000", "1403.49999", "403.49999"},
                   .profile = &kAlu,
                   .u1 = {0x1.3c0832p-1, 0x0p+0,
                          0x1.a56042p-5, 0x1.3c0832p-3, 0x0p+0, 0x1.4a066cp-3},
                   .u2 = {0x1.fe135ep-3, 0x1.9d2f1ap-3,
                          0x1.e264bap-6, 0x1.972afap-4, 0x1.765fcap+1, 0x1.857b2ap-4},
                   .Mw = 0x1.4b495p-4,
                   .Qwk = 0x1.03ced8p-2,
                   .W = 0x1.584531631dcbap+0,
                   .sigma = 0x1.438598p+3,
                   .Q = 0x1.6bbb2ep-2,
                   .tau = 0x1.178926p+2,
                   .U = 0x1.0662p-2,
                   .Du = 0x1.0cae14p-12,
                   .Du4 = 0x1.3a92a4p-12},
        RecordCase{.name = "horizontal_fine",
                   .in = {kHorizontal, 2.067f, "1627", "1863", "460"},
                   .profile = &kAlu,
                   .u1 = {0x1.73333cp+0, 0x1.672b02p-1,
                          0x1.718742p-2, 0x1.578bb4p-1, 0x1.21defp+1, 0x1.807538p+1},
                   .u2 = {0x1.e6d1ep-2, 0x1.d70a3ep-3,
                          0x1.39959ep-3, 0x1.540b2cp-2, 0x1.835002p+1, 0x1.50d97ap+0},
                   .Mw = 0x1.072908p-1,
                   .Qwk = 0x1.00c8a4p+0,
                   .W = 0x1.1179629ce2344p+3,
                   .sigma = 0x1.00fe12p+6,
                   .Q = 0x1.677f4cp+0,
                   .tau = 0x1.144828p+4,
                   .U = 0x1.1470fap+2,
                   .Du = 0x1.5bf90cp-9,
                   .Du4 = 0x1.61e4f8p-9}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq::calc
