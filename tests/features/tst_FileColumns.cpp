// The media lists' columns: the order of each column's sort, the title a .meta file gives a
// recording, a recording's size as the sum of its files, and the local list's columns read
// from the files of a folder.

#include "../app/WidgetProbes.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/common/RecordingRows.h"
#include "receiver/jobs/RecordingTitle.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QDateTime kMonday(QDate(2026, 3, 2), QTime(20, 15));

// Rows of every kind the columns meet: titles and plain names, mixed case, equal values,
// unknown sizes and dates.
QList<FileColumns::TRow> MixedRows() {
    return {
        {"b.ts", {"b.ts", "b.ts.meta"}, "zebra", 300, kMonday.addDays(2)},
        {"a.ts", {"a.ts"}, {}, 100, kMonday.addDays(1)},
        {"C.txt", {"C.txt"}, {}, -1, {}},
        {"d.ts", {"d.ts", "d.ts.meta"}, "Apple", 100, kMonday},
        {"e.txt", {"e.txt"}, {}, 5000000000, kMonday.addDays(1)},
    };
}

// Counts how often the list measures a cell.
class TCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

} // namespace

class TestFileColumns : public QObject {
    Q_OBJECT
private slots:
    // By name the shown text counts (a title where there is one), case ignored; sizes by
    // bytes (unknown first), dates by time (unknown first); equal values by name.
    void sortOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("files");
        using enum FileColumns::Column;
        QTest::newRow("name") << int(kName) << Qt::AscendingOrder
                              << QStringList{"a.ts", "d.ts", "C.txt", "e.txt", "b.ts"};
        QTest::newRow("name, descending") << int(kName) << Qt::DescendingOrder
                                          << QStringList{"b.ts", "e.txt", "C.txt", "d.ts", "a.ts"};
        QTest::newRow("size: bytes, not text; ties by name")
            << int(kSize) << Qt::AscendingOrder
            << QStringList{"C.txt", "a.ts", "d.ts", "b.ts", "e.txt"};
        QTest::newRow("size, descending") << int(kSize) << Qt::DescendingOrder
                                          << QStringList{"e.txt", "b.ts", "d.ts", "a.ts", "C.txt"};
        QTest::newRow("date: time; ties by name")
            << int(kDate) << Qt::AscendingOrder
            << QStringList{"C.txt", "d.ts", "a.ts", "e.txt", "b.ts"};
    }
    void sortOrder() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, files);
        QTreeWidget list;
        FileColumns::SetUp(&list);
        FileColumns::BeginFilling(&list);
        for (const FileColumns::TRow& row : MixedRows())
            FileColumns::AddRow(&list, row);
        FileColumns::FinishFilling(&list);
        list.sortByColumn(column, order);
        QCOMPARE(Lines(&list), files);
    }

    // The user's choice of column outlives a refresh of the list.
    void refreshKeepsTheChosenSort() {
        QTreeWidget list;
        FileColumns::SetUp(&list);
        list.sortByColumn(FileColumns::kSize, Qt::DescendingOrder);
        FileColumns::BeginFilling(&list);
        for (const FileColumns::TRow& row : MixedRows())
            FileColumns::AddRow(&list, row);
        FileColumns::FinishFilling(&list);
        QCOMPARE(Lines(&list), (QStringList{"e.txt", "b.ts", "d.ts", "a.ts", "C.txt"}));
    }

    // A shown list fills with the window's events processed between the rows, as the panels
    // fill it. The Size and Date columns are measured once the rows are in, not at every turn
    // (which grew with the square of the rows), and then fit their widest text.
    void columnsMeasuredOnceFilled() {
        constexpr int kRows = 400;
        QTreeWidget list;
        FileColumns::SetUp(&list);
        TCountingDelegate counter;
        list.setItemDelegate(&counter);
        list.resize(600, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        FileColumns::BeginFilling(&list);
        for (int row = 0; row < kRows; ++row) {
            const qint64 bytes = row == kRows - 1 ? 5'000'000'000'000 : row;
            FileColumns::AddRow(&list, {QString::number(row), {}, {}, bytes, kMonday});
            QCoreApplication::processEvents();
        }
        FileColumns::FinishFilling(&list);
        QCoreApplication::processEvents();
        // Painting measures too, so the bound is a few dozen cells a row: linear, where the
        // columns measured at every turn took hundreds of thousands.
        QVERIFY2(counter.measured < 50 * kRows, qPrintable(QString::number(counter.measured)));
        const QAbstractItemView& view = list;
        for (const int column : {FileColumns::kSize, FileColumns::kDate}) {
            QCOMPARE(list.header()->sectionResizeMode(column), QHeaderView::ResizeToContents);
            QVERIFY(list.header()->sectionSize(column) >= view.sizeHintForColumn(column));
        }
    }

    // The Name column shows the title; the row keeps the file name for transfers.
    void titleShownFileNameKept() {
        QTreeWidget list;
        FileColumns::SetUp(&list);
        FileColumns::AddRow(&list, MixedRows().first());
        const QTreeWidgetItem* row = list.topLevelItem(0);
        QCOMPARE(row->text(FileColumns::kName), QStringLiteral("zebra"));
        QCOMPARE(FileColumns::FileName(row), QStringLiteral("b.ts"));
        QCOMPARE(FileColumns::Members(row), (QStringList{"b.ts", "b.ts.meta"}));
        QVERIFY(row->toolTip(FileColumns::kName).contains("b.ts.meta"));
        QCOMPARE(row->text(FileColumns::kDate), QStringLiteral("2026-03-04 20:15"));
        QVERIFY(!row->text(FileColumns::kSize).isEmpty());
    }

    void titleFromMeta_data() {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("title");
        QTest::newRow("as a receiver writes it")
            << QByteArray("1:0:19:6DCA:437:1:C00000:0:0:0:\nTagesschau\nNews\n1702479600\n")
            << "Tagesschau";
        QTest::newRow("CR LF lines, spaces around")
            << QByteArray("ref\r\n  Die Sendung  \r\n") << "Die Sendung";
        QTest::newRow("UTF-8") << QByteArray("ref\nB\xc3\xb6rse vor acht\n")
                               << QString::fromUtf8("Börse vor acht");
        QTest::newRow("Latin-1 of an older receiver")
            << QByteArray("ref\nB\xf6rse\n") << QString::fromUtf8("Börse");
        QTest::newRow("no second line") << QByteArray("1:0:19:6DCA:437:1:C00000:0:0:0:") << "";
        QTest::newRow("no second line, newline at the end") << QByteArray("ref\n") << "";
        QTest::newRow("empty second line") << QByteArray("ref\n\ndescription\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0\nxx\n",
                                              14)
                                << "";
        QTest::newRow("control characters") << QByteArray("ref\nti\x1btle\n") << "";
        QTest::newRow("a long title is cut") << (QByteArray("ref\n") + QByteArray(500, 'x') + "\n")
                                             << QString(RecordingTitle::kTitleLengthLimit, 'x');
    }
    void titleFromMeta() {
        QFETCH(QByteArray, meta);
        QFETCH(QString, title);
        QCOMPARE(RecordingTitle::FromMeta(meta), title);
    }

    void metaFileOfSet() {
        QCOMPARE(RecordingTitle::MetaFileOf({"a.ts", {"a.ts", "a.eit", "a.ts.meta"}}),
                 QStringLiteral("a.ts.meta"));
        QCOMPARE(RecordingTitle::MetaFileOf({"a.ts", {"a.ts", "a.eit"}}), QString());
        QCOMPARE(RecordingTitle::MetaFileOf({"a.ts.meta", {"a.ts.meta"}}), QString());
    }

    // A recording's size is the sum of its set; its date is the recording's own.
    void setRowSumsTheSet_data() {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QList<qint64>>("sizes"); // -1: the listing gave none
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("a set") << QStringList{"a.ts", "a.eit", "a.ts.ap", "a.ts.meta"}
                               << QList<qint64>{4000000000, 300, 20000, 120} << qint64(4000020420);
        QTest::newRow("a single file") << QStringList{"x.txt"} << QList<qint64>{7} << qint64(7);
        QTest::newRow("an unknown size counts as none")
            << QStringList{"a.ts", "a.eit"} << QList<qint64>{-1, 300} << qint64(300);
        QTest::newRow("no size known") << QStringList{"a.ts"} << QList<qint64>{-1} << qint64(-1);
        QTest::newRow("empty files")
            << QStringList{"a.ts", "a.eit"} << QList<qint64>{0, 0} << qint64(0);
    }
    void setRowSumsTheSet() {
        QFETCH(QStringList, members);
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, bytes);
        QHash<QString, TFileFacts> facts;
        for (int i = 0; i < members.size(); ++i)
            facts.insert(members[i], {sizes[i], kMonday.addDays(i)});
        const FileColumns::TRow row = SetRow({members.first(), members}, facts, "title");
        QCOMPARE(row.bytes, bytes);
        QCOMPARE(row.modified, kMonday); // the recording's, not its newest side file's
        QCOMPARE(row.title, QStringLiteral("title"));
        QCOMPARE(row.fileName, members.first());
    }

    // The local list: each recording titled from its own .meta file where that gives one,
    // the sum of its files' sizes, the recording's date.
    void localListColumns() {
        QTemporaryDir folder;
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            WriteBytes(folder.filePath(name), bytes);
        };
        write("titled.ts", QByteArray(1000, 't'));
        write("titled.ts.meta", "ref\nEvening News\n");
        write("titled.eit", QByteArray(24, 'e'));
        write("noline.ts", "n");
        write("noline.ts.meta", "ref only");
        write("empty.ts", "e");
        write("empty.ts.meta", "");
        write("binary.ts", "b");
        write("binary.ts.meta", QByteArray("\0\1\2\n\3\4\n", 7));
        write("huge.ts", "h");
        write("huge.ts.meta", "ref\nToo Big\n" + QByteArray(RecordingTitle::kMetaBytesLimit, ' '));
        write("bare.ts", "x");
        QFile recording(folder.filePath("titled.ts"));
        QVERIFY(recording.open(QIODevice::ReadWrite));
        QVERIFY(recording.setFileTime(kMonday, QFileDevice::FileModificationTime));
        recording.close();

        QComboBox drives;
        QTreeView folders;
        QTreeWidget files;
        TLocalBrowser browser(&drives, &folders, &files, QString(), nullptr);
        browser.GroupRecordingsInList();
        browser.SetFolder(folder.path());
        QCOMPARE(Lines(&files), (QStringList{"bare.ts", "binary.ts", "empty.ts", "titled.ts",
                                             "huge.ts", "noline.ts"}));
        QCOMPARE(ColumnTexts(&files, FileColumns::kName),
                 (QStringList{"bare.ts", "binary.ts", "empty.ts", "Evening News", "huge.ts",
                              "noline.ts"}));
        const QTreeWidgetItem* titled = files.topLevelItem(3);
        QCOMPARE(titled->text(FileColumns::kSize),
                 FileColumns::SizeText(1000 + 24 + QByteArray("ref\nEvening News\n").size()));
        QCOMPARE(titled->text(FileColumns::kDate), FileColumns::DateText(kMonday));
        SelectLines(&files, {"titled.ts"});
        const QList<TRecordingSet> selected = browser.SelectedSets();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].members, (QStringList{"titled.ts", "titled.eit", "titled.ts.meta"}));
    }
};

QTEST_MAIN(TestFileColumns)
#include "tst_FileColumns.moc"
