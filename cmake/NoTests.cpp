// The source of a test program whose tests a gtest filter leaves out: gtest_main runs no test.
