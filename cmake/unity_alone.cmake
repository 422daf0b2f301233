# Sources compiled alone, outside the unity batches of their library or test
# program: their file-local helpers or constants share names with another
# file's of the same target, which one batch cannot hold. A new clash shows
# as a redefinition or an ambiguity in a build/.../wb_unity/<target>_<n>.cpp:
# name the helper apart, or add its file here. An entry without a folder
# names a file wherever it lies (sources that move between subfolders).
set(WB_UNITY_ALONE
  # wb_platform
  platform/folder_chooser.cpp
  platform/web_opener.cpp
  platform/window_host.cpp
  # wb_platform_qt
  platform/qt/qt_rich_pane.cpp
  platform/qt/qt_services.cpp
  platform/qt/qt_window_host.cpp
  platform/qt/system_clipboard.cpp
  # wb_foundation
  foundation/list_reader.cpp
  foundation/result_files.cpp
  foundation/text_sentence.cpp
  # wb_morphology
  morphology/form_generation.cpp
  morphology/queries_core.cpp
  morphology/queries_lemmas.cpp
  morphology/word_forms.cpp
  # wb_stress
  stress/hyphenated_stress.cpp
  stress/phrase_stress.cpp
  stress/spoken_spelling_info.cpp
  stress/stress_marks.cpp
  stress/stress_sets.cpp
  stress/stress_sets_text.cpp
  stress/translit.cpp
  stress/unknown_stress.cpp
  stress/unknown_stress_forms.cpp
  # wb_spelling
  spelling/english_suffix.cpp
  spelling/english_suggest.cpp
  spelling/user_lists.cpp
  # wb_dictionary
  dictionary/batch_lookup.cpp
  dictionary/c_colored_lines.cpp
  dictionary/english_definition.cpp
  dictionary/entry_printers.cpp
  dictionary/entry_writers.cpp
  dictionary/paradigm_print.cpp
  dictionary/reverse_search.cpp
  dictionary/sentence_set_editing.cpp
  dictionary/set_searches.cpp
  dictionary/stats_printers.cpp
  dictionary/summary_line.cpp
  dictionary/translation_set_editing.cpp
  dictionary/word_context.cpp
  # wb_pipeline_tokens
  pipeline/tokens/separator_tests.cpp
  # wb_pipeline_stress
  pipeline/stress/clause_pass.cpp
  pipeline/stress/clause_rules.cpp
  pipeline/stress/restore_words.cpp
  # wb_pipeline_reports
  pipeline/reports/report_unknown_lists.cpp
  pipeline/reports/reports_after.cpp
  # wb_pipeline_checks
  pipeline/checks/grammar_checks.cpp
  pipeline/checks/lexical_checks.cpp
  pipeline/checks/punct_glued.cpp
  pipeline/checks/punct_paragraphs.cpp
  pipeline/checks/punct_printers.cpp
  pipeline/checks/punct_words.cpp
  pipeline/checks/punctuation_block.cpp
  pipeline/checks/verb_form_checks.cpp
  # wb_pipeline_translation
  pipeline/translation/sentence_translator.cpp
  # wb_speech
  speech/clip_names.cpp
  speech/reading_dates.cpp
  speech/reading_run.cpp
  speech/reading_walk.cpp
  speech/reading_words.cpp
  speech/syllables.cpp
  speech/wav_output.cpp
  speech/word_pronunciation.cpp
  # wb_corpus
  corpus/aligner_search.cpp
  corpus/aligner_window.cpp
  corpus/example_search.cpp
  corpus/rtf_cache.cpp
  corpus/translation_forms.cpp
  # wb_word_info
  dictionary/info/word_info_steps.cpp
  # wb_devtools
  devtools/audio_pack_tools.cpp
  devtools/bulk_tokeniser.cpp
  devtools/context_harvester.cpp
  devtools/context_harvester_verbs.cpp
  devtools/context_unfixed.cpp
  devtools/corpus_pages.cpp
  devtools/corpus_pages_report.cpp
  devtools/export/clause_joining.cpp
  devtools/export/custom_dictionaries.cpp
  devtools/export/joining_rules_lists.cpp
  devtools/export/phrase_exporter.cpp
  devtools/export/phrase_walk.cpp
  devtools/export/speech_texts.cpp
  devtools/folder_tools.cpp
  devtools/folder_walk.cpp
  devtools/phrase_harvesters.cpp
  devtools/phrase_logs.cpp
  devtools/reader_variants.cpp
  devtools/verb_forbidden.cpp
  # wb_murcli
  murcli/intext_tags.cpp
  murcli/options.cpp
  murcli/regex.cpp
  murcli/subtitle_input.cpp
  murcli/subtitle_slots.cpp
  murcli/voice_choice.cpp
  murcli/voice_tags.cpp
  murcli/word_classes.cpp
  # wb_shell
  shell/startup/popups.cpp
  shell/startup/shell_windows.cpp
  # wb_shell_windows (by file name: its subfolders change)
  bgtext_window.cpp
  char_table.cpp
  concat_entry.cpp
  concat_folders.cpp
  dictionary_commands.cpp
  dictionary_edit_commands.cpp
  dictionary_lookup.cpp
  dictionary_menus.cpp
  dictionary_small_commands.cpp
  dictionary_window.cpp
  find_replace.cpp
  inflection_commands.cpp
  info_window.cpp
  machine_window.cpp
  main_buttons.cpp
  main_commands_file.cpp
  main_controls.cpp
  main_font.cpp
  main_layout.cpp
  main_menus.cpp
  main_right_clicks.cpp
  main_window.cpp
  settings_window.cpp
  two_panel_window.cpp
  vocab_test_window.cpp
  word_entry_window.cpp
  work_list.cpp
  # platform_tests
  tests/platform/rich_pane_test.cpp
  # base_tests
  tests/base/pane_text_test.cpp
  # foundation_tests
  tests/foundation/list_reader_test.cpp
  tests/foundation/list_store_test.cpp
  tests/foundation/list_text_test.cpp
  tests/foundation/rank_lookup_test.cpp
  tests/foundation/sentence_pairs_test.cpp
  tests/foundation/translation_lookup_test.cpp
  # shell_tests
  tests/shell/batch_run_test.cpp
  tests/shell/bgtext_window_test.cpp
  tests/shell/opened_files_test.cpp
  tests/shell/pane_streams_test.cpp
  tests/shell/satellite_real_folder_test.cpp
  tests/shell/satellite_windows_test.cpp
  tests/shell/vocab_test_window_test.cpp
  tests/shell/word_info_bulgarian_test.cpp
  tests/shell/word_info_mirrors_test.cpp
  tests/shell/word_info_run_test.cpp
  tests/shell/word_info_texts_test.cpp
  tests/shell/word_info_token_test.cpp
  # tools_tests
  tests/tools/closed_class_words_test.cpp
  tests/tools/lemma_induction_test.cpp
  tests/tools/stress_lists_test.cpp
  tests/tools/translation_sets_test.cpp
  # morphology_tests
  tests/morphology/form_generation_test.cpp
  tests/morphology/queries_test.cpp
  tests/morphology/word_forms_test.cpp
  # stress_tests
  tests/stress/phrase_stress_test.cpp
  tests/stress/spoken_spelling_test.cpp
  tests/stress/stress_sets_test.cpp
  tests/stress/stressed_queries_test.cpp
  tests/stress/translit_test.cpp
  # spelling_tests
  tests/spelling/bg_verdict_test.cpp
  tests/spelling/stress_guess_source_test.cpp
  tests/spelling/stress_verdicts_test.cpp
  tests/spelling/suggestion_helpers_test.cpp
  tests/spelling/token_suggest_test.cpp
  tests/spelling/user_lists_test.cpp
  # dictionary_tests
  tests/dictionary/entry_cleanup_test.cpp
  tests/dictionary/entry_writers_test.cpp
  tests/dictionary/malformed_entries_test.cpp
  tests/dictionary/paradigm_print_test.cpp
  tests/dictionary/reverse_search_test.cpp
  tests/dictionary/search_bad_input_test.cpp
  tests/dictionary/sentence_set_editing_test.cpp
  tests/dictionary/set_searches_test.cpp
  tests/dictionary/summary_stats_test.cpp
  tests/dictionary/translation_set_editing_test.cpp
  tests/dictionary/word_context_test.cpp
  # pipeline_tests
  tests/pipeline/clause_chain_test.cpp
  tests/pipeline/clause_chain_z_s_test.cpp
  tests/pipeline/clause_pass_test.cpp
  tests/pipeline/clause_rules_test.cpp
  tests/pipeline/comma_checks_test.cpp
  tests/pipeline/context_lines_test.cpp
  tests/pipeline/lexical_checks_test.cpp
  tests/pipeline/missing_stress_lists_test.cpp
  tests/pipeline/noun_sequence_checks_test.cpp
  tests/pipeline/punctuation_block_test.cpp
  tests/pipeline/report_real_text_test.cpp
  tests/pipeline/restore_text_test.cpp
  tests/pipeline/result_files_test.cpp
  tests/pipeline/separator_inventory_test.cpp
  tests/pipeline/separator_tests_test.cpp
  tests/pipeline/text_run_test.cpp
  tests/pipeline/time_code_merge_test.cpp
  tests/pipeline/tokeniser_test.cpp
  tests/pipeline/whole_run_real_test.cpp
  # speech_tests
  tests/speech/word_pronunciation_test.cpp
  # devtools_tests
  tests/devtools/bulk_savers_test.cpp
  tests/devtools/bulk_tokeniser_test.cpp
  tests/devtools/concat_no_log_test.cpp
  tests/devtools/context_harvester_test.cpp
  tests/devtools/context_unfixed_test.cpp
  tests/devtools/corpus_pages_test.cpp
  tests/devtools/da_context_test.cpp
  tests/devtools/export_render_test.cpp
  tests/devtools/folder_tools_test.cpp
  tests/devtools/folder_walk_test.cpp
  tests/devtools/phrase_harvesters_test.cpp
  tests/devtools/rank_filter_test.cpp
  tests/devtools/reader_variants_test.cpp
  tests/devtools/verb_forbidden_test.cpp
  # murcli_tests
  tests/murcli/sound_device_test.cpp
  tests/murcli/subtitle_slots_test.cpp
  tests/murcli/subtitle_speech_test.cpp
  # shell_windows_qt_tests
  tests/shell_windows_qt/esc_key_qt_test.cpp
  # wb_start_folder
  tools/start_folder/translation_sets.cpp
  tools/start_folder/word_ranks.cpp
)
