/* A library that the variant tp_missing_dep needs and that its "Plugin" folder does not hold. */
int test_plugin_dep_value(void) {
    return 42;
}
