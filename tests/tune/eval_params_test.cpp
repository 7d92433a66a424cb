// The weight records: the names cover every member, and the designed record
// holds the designed values where other code reads them.
#include "eval/eval_params.h"

#include <gtest/gtest.h>

TEST(EvalParams, TheFieldTableNamesEveryInt) {
  int total = 0;
  for (int i = 0; i < eval_param_field_count; i++) total += eval_param_fields[i].count;
  EXPECT_EQ(total, EVAL_PARAM_COUNT);
  EXPECT_STREQ(eval_param_fields[0].name, "material_mg");
  EXPECT_STREQ(eval_param_fields[eval_param_field_count - 1].name, "threat_pawn_push");
  EXPECT_EQ(classic_eval_params.king_safety_weight, 200);
  EXPECT_EQ(classic_eval_params.isolated_penalty[8], 1600);
  EXPECT_EQ(classic_eval_params.king_pst_eg[27], 400);  // d4
}
