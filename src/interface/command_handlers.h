// One handler per row of the command table. Each reads the tokens of the
// current command line (args, nargs) and returns a result code of commands.h.
#pragma once

// Game flow.
int cmd_new();
int cmd_go();
int cmd_black();
int cmd_white();
int cmd_force();
int cmd_end();
int cmd_exit();
int cmd_input();
int cmd_hint();
int cmd_help();
int cmd_ignored();
int cmd_perft();
int cmd_perf();

// Settings and information.
int cmd_wp();
int cmd_alarm();
int cmd_ansi();
int cmd_clock();
int cmd_display();
int cmd_depth();
int cmd_drawscore();
int cmd_evalfile();
int cmd_hash();
int cmd_hashp();
int cmd_info();
int cmd_learn();
int cmd_level();
int cmd_mode();
int cmd_noise();
int cmd_operator();
int cmd_otime();
int cmd_paths();
int cmd_ponder();
int cmd_post();
int cmd_resign();
int cmd_search();
int cmd_settc();
int cmd_score();
int cmd_sd();
int cmd_show();
int cmd_st();
int cmd_time();
int cmd_timeleft();
int cmd_trace();
int cmd_usage();
int cmd_verbose();

// Game record and positions.
int cmd_history();
int cmd_load();
int cmd_log();
int cmd_pgn();
int cmd_remove();
int cmd_reset();
int cmd_read();
int cmd_savegame();
int cmd_savepos();
int cmd_setboard();
int cmd_undo();
int cmd_wild();

// Chess server and front ends.
int cmd_auto232();
int cmd_xboard_setting();
int cmd_channel();
int cmd_delay();
int cmd_ics();
int cmd_kibitz();
int cmd_list();
int cmd_name();
int cmd_rating();
int cmd_whisper();
int cmd_xboard();
int cmd_protover();
int cmd_ping();
int cmd_easy();
int cmd_hard();
int cmd_computer();
int cmd_result();
int cmd_usermove();
int cmd_playother();
int cmd_memory();
int cmd_pause();
int cmd_resume();
int cmd_bk();
int cmd_option();
int cmd_uci();

// Book and learning.
int cmd_book();
int cmd_books();
int cmd_import();

// Analysis tools and the board editor.
int cmd_analyze();
int cmd_annotate();
int cmd_test();
int cmd_bench();
int cmd_style();
int cmd_cores();
int cmd_multipv();
int cmd_elo();
int cmd_edit();
