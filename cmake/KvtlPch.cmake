# Precompiled headers: the Qt and standard headers that nearly every file
# includes, parsed once. kvtl_core builds one, kvtl_ui one with the Widgets
# headers added, and every other target reuses one of the two
# (kvtl_reuse_pch). Reusing is sound because every target compiles with the
# same flags, and no header in them tests the macros that differ between
# targets (QT_WIDGETS_LIB, QT_TESTLIB_LIB, QT_TESTCASE_BUILDDIR: only QtTest's
# headers do, which is why <QTest> is not among them). GCC warns
# (-Winvalid-pch) and parses normally should that ever change.

# Besides our own most included headers, those <QTest> pulls in for Gui.
set(KVTL_CORE_PCH_HEADERS
    <algorithm> <functional> <map> <memory> <optional> <stdexcept> <utility> <variant> <vector>
    <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
    <QMap> <QObject> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>
    <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>
    <QColor> <QEvent> <QFont> <QGuiApplication> <QIcon> <QImage> <QKeySequence> <QPainter>
    <QPixmap> <QTextDocument> <QWindow>)

# Besides the core ones, the Widgets headers of the screens and of <QTest>.
set(KVTL_UI_PCH_HEADERS
    ${KVTL_CORE_PCH_HEADERS}
    <QAction> <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QGridLayout> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QPushButton> <QStyle> <QTableWidget> <QToolBar>
    <QToolButton> <QWidget>)

# Call after kvtl_core and kvtl_ui exist.
function(kvtl_build_pch)
    target_precompile_headers(kvtl_core PRIVATE ${KVTL_CORE_PCH_HEADERS})
    target_precompile_headers(kvtl_ui PRIVATE ${KVTL_UI_PCH_HEADERS})
endfunction()

# kvtl_reuse_pch(<target> CORE|UI): the target compiles with the
# precompiled headers of kvtl_core (no Widgets) or of kvtl_ui.
function(kvtl_reuse_pch target kind)
    if(kind STREQUAL "UI")
        target_precompile_headers(${target} REUSE_FROM kvtl_ui)
    else()
        target_precompile_headers(${target} REUSE_FROM kvtl_core)
    endif()
    # Moc's collection file of these targets is empty (a test's moc code is
    # included by its .cpp file): not worth loading the headers for.
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
