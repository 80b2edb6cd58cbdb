<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CellPaste</name>
    <message>
        <source>The clipboard&apos;s block of %1 x %2 cells (rows by columns) does not fit from row %3, %4 on, where the table has %5 x %6.</source>
        <translation>Блок из %1 x %2 ячеек в буфере обмена (строки на столбцы) не помещается начиная со строки %3, столбца «%4»: там в таблице %5 x %6.</translation>
    </message>
</context>
<context>
    <name>ChipDocument</name>
    <message>
        <source>Cannot open &quot;%1&quot;.</source>
        <translation>Не удалось открыть «%1».</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>… и ещё %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds data that the table cannot show, and a save would change it.</source>
        <translation>В «%1» есть данные, которые таблица не может показать, и сохранение их изменит.</translation>
    </message>
    <message>
        <source>Invalid CSV data file format.</source>
        <translation>Неверный формат данных CSV-файла.</translation>
    </message>
    <message>
        <source>Invalid CSV header file format.</source>
        <translation>Неверный формат заголовка CSV-файла.</translation>
    </message>
    <message>
        <source>Cannot merge &quot;%1&quot;.</source>
        <translation>Не удалось объединить с «%1».</translation>
    </message>
    <message>
        <source>Cannot import &quot;%1&quot;.</source>
        <translation>Не удалось импортировать «%1».</translation>
    </message>
    <message>
        <source>The table would hold more than %L1 rows, too many to edit here.</source>
        <translation>В таблице стало бы больше %L1 строк — слишком много для редактирования.</translation>
    </message>
    <message>
        <source>Import from CSV</source>
        <translation>Импорт из CSV</translation>
    </message>
    <message>
        <source>Save anyway</source>
        <translation>Всё равно сохранить</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;.</source>
        <translation>Не удалось сохранить «%1».</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Создание</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Ничего не импортировано.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Перезагрузка</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be kept for recovery: %1</source>
        <translation>Несохранённые изменения не удаётся сберечь для восстановления: %1</translation>
    </message>
</context>
<context>
    <name>ChipFormat</name>
    <message>
        <source>no zero characters</source>
        <translation>без нулевых символов</translation>
    </message>
    <message>
        <source>2 to 16 bytes, no comma</source>
        <translation>от 2 до 16 байт, без запятой</translation>
    </message>
    <message>
        <source>one of SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM</source>
        <translation>один из SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM</translation>
    </message>
    <message>
        <source>at most 32 bytes, no comma</source>
        <translation>не более 32 байт, без запятой</translation>
    </message>
    <message>
        <source>type, manufacturer and name together at most 47 bytes</source>
        <translation>тип, производитель и название вместе не более 47 байт</translation>
    </message>
    <message>
        <source>0x followed by six hexadecimal digits</source>
        <translation>0x и шесть шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>a whole number, a blank and B, K or M</source>
        <translation>целое число, пробел и B, K или M</translation>
    </message>
    <message>
        <source>a whole number from 0 to 65535</source>
        <translation>целое число от 0 до 65535</translation>
    </message>
    <message>
        <source>0x followed by two hexadecimal digits</source>
        <translation>0x и две шестнадцатеричные цифры</translation>
    </message>
    <message>
        <source>text that was not UTF-8 in the file, shown with replacement characters</source>
        <translation>текст в файле был не в UTF-8 и показан с символами замены</translation>
    </message>
    <message>
        <source>3.3 V, 1.8 V or 5.0 V</source>
        <translation>3.3 V, 1.8 V или 5.0 V</translation>
    </message>
    <message>
        <source>less than one record&apos;s worth</source>
        <translation>меньше одной записи</translation>
    </message>
    <message>
        <source>one record&apos;s worth</source>
        <translation>одна запись</translation>
    </message>
    <message>
        <source>%L1 records&apos; worth</source>
        <translation>записей: %L1</translation>
    </message>
    <message>
        <source>%L1 records and %2 bytes&apos; worth</source>
        <translation>записей: %L1 и ещё %2 байт</translation>
    </message>
</context>
<context>
    <name>ChipFormat::Damage</name>
    <message>
        <source>Record %1 is an end record, and the %L2 bytes after it (%3) are not shown; a save drops them.</source>
        <translation>Запись %1 — завершающая; %L2 байт после неё (%3) не показаны, и при сохранении они будут отброшены.</translation>
    </message>
    <message>
        <source>Record %1 has a type of fewer than two bytes, which ends the data there; it and the bytes after it, %L2 in all (%3), are not shown, and a save drops them.</source>
        <translation>У записи %1 тип короче двух байт, и на ней данные заканчиваются; она и байты после неё, всего %L2 (%3), не показаны, и при сохранении они будут отброшены.</translation>
    </message>
    <message>
        <source>Record %1 is only %2 of %3 bytes long; it is shown with zeros for the missing bytes, and a save writes it whole with those zeros.</source>
        <translation>Запись %1 занимает только %2 байт из %3; недостающие байты показаны нулями, и при сохранении запись будет записана целиком с этими нулями.</translation>
    </message>
    <message>
        <source>Record %1 holds bytes that are not zero where nothing is read (offset %2); a save writes zeros there.</source>
        <translation>В записи %1 есть ненулевые байты там, где ничего не читается (смещение %2); при сохранении там будут записаны нули.</translation>
    </message>
    <message>
        <source>Record %1: the %2 text is not UTF-8; it is shown with replacement characters, and a save writes those instead of the original bytes.</source>
        <translation>Запись %1: текст поля «%2» не в UTF-8; он показан с символами замены, и при сохранении они будут записаны вместо исходных байт.</translation>
    </message>
    <message>
        <source>Record %1 is only %2 of %3 bytes long, cut inside its texts; it is shown with zeros for the missing bytes, and a save writes it whole with those zeros and the commas that end its texts (offset %4).</source>
        <translation>Запись %1 занимает только %2 байт из %3 и обрывается внутри текстов; недостающие байты показаны нулями, и при сохранении запись будет записана целиком с этими нулями и с запятыми, которыми кончаются её тексты (смещение %4).</translation>
    </message>
    <message>
        <source>Record %1 has no comma after its %2 text: offset %3 holds a zero byte, and a save writes a comma there.</source>
        <translation>В записи %1 нет запятой после текста поля «%2»: по смещению %3 стоит нулевой байт, и при сохранении там будет записана запятая.</translation>
    </message>
    <message>
        <source>Record %1 has no comma after its %2 text: offset %3 holds the byte %4, and a save writes a comma there.</source>
        <translation>В записи %1 нет запятой после текста поля «%2»: по смещению %3 стоит байт %4, и при сохранении там будет записана запятая.</translation>
    </message>
    <message>
        <source>Record %1 holds its texts in other places than a save writes them (offset %2): they are shown as read, and a save writes them one after another, each ended by a comma.</source>
        <translation>Тексты записи %1 лежат не там, куда их записывает сохранение (смещение %2): они показаны так, как прочитаны, а при сохранении будут записаны друг за другом, каждый с запятой в конце.</translation>
    </message>
</context>
<context>
    <name>ChipKey</name>
    <message>
        <source>a name, not an empty text</source>
        <translation>название, а не пустой текст</translation>
    </message>
    <message>
        <source>same chip as row %1</source>
        <translation>та же микросхема, что в строке %1</translation>
    </message>
    <message>
        <source>same chip as %1</source>
        <translation>та же микросхема, что в %1</translation>
    </message>
</context>
<context>
    <name>ChipKnowledge</name>
    <message>
        <source>every other %1 row leaves it empty</source>
        <translation>во всех остальных строках %1 эта ячейка пуста</translation>
    </message>
    <message>
        <source>every other %1 row has %2</source>
        <translation>во всех остальных строках %1 здесь %2</translation>
    </message>
</context>
<context>
    <name>ChipTableModel</name>
    <message>
        <source>Same JEDEC ID as row %1</source>
        <translation>Тот же JEDEC ID, что в строке %1</translation>
    </message>
    <message>
        <source>Hint: %1</source>
        <translation>Подсказка: %1</translation>
    </message>
    <message>
        <source>Marked as a problem: %1</source>
        <translation>Отмечено как проблема: %1</translation>
    </message>
</context>
<context>
    <name>ColumnHelp</name>
    <message>
        <source>Form: %1</source>
        <translation>Форма: %1</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Пример: %1</translation>
    </message>
    <message>
        <source>List: %1</source>
        <translation>Список: %1</translation>
    </message>
    <message>
        <source>The chip type: how the programmer talks to the chip. The Type cell takes the colour of its type.</source>
        <translation>Тип микросхемы: как программатор с ней работает. Ячейка «Тип» окрашивается в цвет своего типа.</translation>
    </message>
    <message>
        <source>one of the chip types of the list.</source>
        <translation>один из типов микросхем из списка.</translation>
    </message>
    <message>
        <source>The chip&apos;s manufacturer.</source>
        <translation>Производитель микросхемы.</translation>
    </message>
    <message>
        <source>free text of at most 32 bytes, without a comma.</source>
        <translation>произвольный текст не длиннее 32 байт, без запятой.</translation>
    </message>
    <message>
        <source>The chip&apos;s part name.</source>
        <translation>Название микросхемы.</translation>
    </message>
    <message>
        <source>free text; commas are allowed. Type, manufacturer and name together take at most 47 bytes.</source>
        <translation>произвольный текст, запятые допустимы. Тип, производитель и название вместе занимают не более 47 байт.</translation>
    </message>
    <message>
        <source>The JEDEC identification the chip answers with.</source>
        <translation>Идентификатор JEDEC, которым отвечает микросхема.</translation>
    </message>
    <message>
        <source>0x followed by six hexadecimal digits: manufacturer code, memory type and capacity code.</source>
        <translation>0x и шесть шестнадцатеричных цифр: код производителя, тип памяти и код объёма.</translation>
    </message>
    <message>
        <source>The chip&apos;s capacity.</source>
        <translation>Объём микросхемы.</translation>
    </message>
    <message>
        <source>a whole number, a blank and B (bytes), K (1024 bytes) or M (1048576 bytes).</source>
        <translation>целое число, пробел и B (байты), K (по 1024 байта) или M (по 1048576 байт).</translation>
    </message>
    <message>
        <source>The block size in bytes, passed to the programmer as it is.</source>
        <translation>Размер блока в байтах; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>a whole number from 0 to 65535.</source>
        <translation>целое число от 0 до 65535.</translation>
    </message>
    <message>
        <source>The type code, one byte passed to the programmer as it is.</source>
        <translation>Код типа, один байт; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>0x followed by two hexadecimal digits.</source>
        <translation>0x и две шестнадцатеричные цифры.</translation>
    </message>
    <message>
        <source>The algorithm code, one byte passed to the programmer as it is.</source>
        <translation>Код алгоритма, один байт; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>The delay, passed to the programmer as it is.</source>
        <translation>Задержка; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>The extend code, one byte passed to the programmer as it is.</source>
        <translation>Код расширения, один байт; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>The EEPROM code, one byte passed to the programmer as it is.</source>
        <translation>Код EEPROM, один байт; передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>The EEPROM pages code: it stands for the number of EEPROM pages. What number each code stands for is not known here, and every code is passed to the programmer as it is.</source>
        <translation>Код страниц EEPROM: обозначает число страниц EEPROM. Какому числу соответствует каждый код, здесь не известно, и любой код передаётся программатору как есть.</translation>
    </message>
    <message>
        <source>The chip&apos;s supply voltage, saved as code 0 (3.3 V), 1 (1.8 V) or 2 (5.0 V).</source>
        <translation>Напряжение питания микросхемы; сохраняется кодом 0 (3.3 V), 1 (1.8 V) или 2 (5.0 V).</translation>
    </message>
    <message>
        <source>one of the voltages of the list.</source>
        <translation>одно из напряжений из списка.</translation>
    </message>
</context>
<context>
    <name>ColumnLabel</name>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Manufacture</source>
        <translation>Производитель</translation>
    </message>
    <message>
        <source>IC Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>JEDEC ID</source>
        <translation>JEDEC ID</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Объём</translation>
    </message>
    <message>
        <source>Block
size</source>
        <translation>Размер
блока</translation>
    </message>
    <message>
        <source>Block size</source>
        <translation>Размер блока</translation>
    </message>
    <message>
        <source>Type
HEX</source>
        <translation>Тип
HEX</translation>
    </message>
    <message>
        <source>Type HEX</source>
        <translation>Тип HEX</translation>
    </message>
    <message>
        <source>Algo-
rithm</source>
        <translation>Алго-
ритм</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Алгоритм</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>Расширение</translation>
    </message>
    <message>
        <source>EEPROM</source>
        <translation>EEPROM</translation>
    </message>
    <message>
        <source>EEPROM
pages</source>
        <translation>Страницы
EEPROM</translation>
    </message>
    <message>
        <source>EEPROM pages</source>
        <translation>Страницы EEPROM</translation>
    </message>
    <message>
        <source>VCC</source>
        <translation>VCC</translation>
    </message>
</context>
<context>
    <name>CompareDock</name>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Double-click an entry to select its row in the table</source>
        <translation>Двойной щелчок по записи выделяет её строку в таблице</translation>
    </message>
    <message>
        <source>Comparison with %1</source>
        <translation>Сравнение с %1</translation>
    </message>
    <message>
        <source>Duplicate keys (%1)</source>
        <translation>Повторяющиеся ключи (%1)</translation>
    </message>
    <message>
        <source>Moved (%1)</source>
        <translation>Перемещены (%1)</translation>
    </message>
    <message>
        <source>Conflicts (%1)</source>
        <translation>Конфликты (%1)</translation>
    </message>
    <message>
        <source>Same value, other spelling (%1)</source>
        <translation>То же значение, иначе записанное (%1)</translation>
    </message>
    <message>
        <source>Out of date: the table changed since this list was made.</source>
        <translation>Устарело: таблица изменилась после того, как был составлен этот список.</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Changes from %1 to this table: %2</source>
        <translation>Изменения от %1 к этой таблице: %2</translation>
    </message>
    <message>
        <source>Only in this table (%1)</source>
        <translation>Только в этой таблице (%1)</translation>
    </message>
    <message>
        <source>Only in %1 (%2)</source>
        <translation>Только в %1 (%2)</translation>
    </message>
    <message>
        <source>Changed: file -&gt; table (%1)</source>
        <translation>Изменено: файл -&gt; таблица (%1)</translation>
    </message>
    <message>
        <source>%1 only in this table, %2 only in %3, %4 changed, %5 unchanged</source>
        <translation>только в этой таблице: %1, только в %3: %2, изменено: %4, без изменений: %5</translation>
    </message>
    <message>
        <source>%1, %2 moved</source>
        <translation>%1, перемещено: %2</translation>
    </message>
    <message>
        <source>%1, %2 in other spellings</source>
        <translation>%1, в другом написании: %2</translation>
    </message>
    <message>
        <source>%1; the table and the file differ only in the order of their rows</source>
        <translation>%1; таблица и файл различаются только порядком строк</translation>
    </message>
</context>
<context>
    <name>ConflictPanel</name>
    <message>
        <source>Column</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Основа</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Наша</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Их</translation>
    </message>
    <message>
        <source>Take base</source>
        <translation>Взять основу</translation>
    </message>
    <message>
        <source>Take ours</source>
        <translation>Взять нашу</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Взять их</translation>
    </message>
    <message>
        <source>or type the text</source>
        <translation>или введите текст</translation>
    </message>
    <message>
        <source>Use this text</source>
        <translation>Взять этот текст</translation>
    </message>
    <message>
        <source>Choose a conflict in the list above to resolve it.</source>
        <translation>Выберите конфликт в списке выше, чтобы разрешить его.</translation>
    </message>
    <message>
        <source>Ours (deleted)</source>
        <translation>Наша (удалена)</translation>
    </message>
    <message>
        <source>Theirs (deleted)</source>
        <translation>Их (удалена)</translation>
    </message>
</context>
<context>
    <name>CsvFormat</name>
    <message>
        <source>line %1 holds a zero byte (NUL), which no chip text may hold</source>
        <translation>строка %1 содержит нулевой байт (NUL), а в текстах микросхем его быть не может</translation>
    </message>
    <message>
        <source>line %1 has %2 fields after VCC, which a chip row does not have; the VCC cell holds them</source>
        <translation>в строке %1 после VCC ещё %2 полей, которых у строки микросхемы нет; они попадают в ячейку VCC</translation>
    </message>
    <message>
        <source> The file holds a zero byte at offset %1; it is perhaps not UTF-8 text.</source>
        <translation> В файле нулевой байт по смещению %1; возможно, это не текст в UTF-8.</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>строка %1</translation>
    </message>
    <message>
        <source>1 line before the header was skipped: %1</source>
        <translation>Пропущена 1 строка перед заголовком: %1</translation>
    </message>
    <message>
        <source>%1 lines before the header were skipped: %2</source>
        <translation>Пропущено строк перед заголовком: %1 (%2)</translation>
    </message>
    <message>
        <source>line %1 has a field after VCC, which a chip row does not have; the VCC cell holds it</source>
        <translation>в строке %1 после VCC есть ещё поле, которого у строки микросхемы нет; оно попадает в ячейку VCC</translation>
    </message>
    <message>
        <source>1 field</source>
        <translation>одно поле</translation>
    </message>
    <message>
        <source>%1 fields</source>
        <translation>число полей %1</translation>
    </message>
    <message>
        <source>line %1: a quoted field has no closing quote</source>
        <translation>строка %1: у поля в кавычках нет закрывающей кавычки</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is not a chip type</source>
        <translation>строка %1: «%2» — не тип микросхемы</translation>
    </message>
    <message>
        <source>line %1 has %2; a chip row has %3</source>
        <translation>строка %1: %2, а у строки микросхемы их %3</translation>
    </message>
    <message>
        <source> Line %1 ends in a carriage return alone; lines end in a line feed or in CR LF.</source>
        <translation> Строка %1 кончается одним возвратом каретки (CR); строки должны кончаться переводом строки (LF) или парой CR LF.</translation>
    </message>
    <message>
        <source> Line %1 holds the column labels followed by more; a header line holds the thirteen labels alone.</source>
        <translation> В строке %1 после названий столбцов есть что-то ещё; строка заголовка содержит только тринадцать названий.</translation>
    </message>
    <message>
        <source> The file holds a zero byte at offset %1: it is UTF-16 text, and a CSV file is read as UTF-8.</source>
        <translation> В файле нулевой байт по смещению %1: это текст в UTF-16, а файл CSV читается как UTF-8.</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is not a chip type, which is 2 to 16 bytes without a comma</source>
        <translation>строка %1: «%2» — не тип микросхемы: тип занимает от 2 до 16 байт и не содержит запятой</translation>
    </message>
    <message>
        <source>No line holds the column labels &quot;%1&quot;, separated by &quot;;&quot;, &quot;,&quot; or tabs.</source>
        <translation>Ни в одной строке нет названий столбцов «%1», разделённых «;», «,» или табуляцией.</translation>
    </message>
</context>
<context>
    <name>DiskChangeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перезагрузить</translation>
    </message>
    <message>
        <source>&amp;Keep this table</source>
        <translation>&amp;Оставить эту таблицу</translation>
    </message>
    <message>
        <source>%1 was deleted from the disk by another program. Save writes it again.</source>
        <translation>%1 удалён с диска другой программой. Сохранение запишет его снова.</translation>
    </message>
    <message>
        <source>%1 was changed on disk by another program.</source>
        <translation>%1 изменён на диске другой программой.</translation>
    </message>
    <message>
        <source>Show &amp;what changed</source>
        <translation>Показать, &amp;что изменилось</translation>
    </message>
    <message>
        <source>Compare the table with the file on disk</source>
        <translation>Сравнить таблицу с файлом на диске</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>DocumentQuestions</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>The chip table has unsaved changes.</source>
        <translation>В таблице микросхем есть несохранённые изменения.</translation>
    </message>
    <message>
        <source>Do you want to save them?</source>
        <translation>Сохранить их?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a CSV file.</source>
        <translation>«%1» — CSV-файл.</translation>
    </message>
    <message>
        <source>Import reads its rows into a new table, as Import from CSV does. Open anyway reads its bytes as a chip database.</source>
        <translation>«Импортировать» читает его строки в новую таблицу, как «Импорт из CSV». «Всё равно открыть» читает его байты как базу микросхем.</translation>
    </message>
    <message>
        <source>Row %1, %2: &quot;%3&quot; will be saved as &quot;%4&quot;</source>
        <translation>Строка %1, %2: «%3» будет сохранено как «%4»</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>… и ещё %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>1 cell marked as a problem will be saved as something else.</source>
        <translation>1 ячейка, отмеченная как проблемная, будет сохранена иначе.</translation>
    </message>
    <message>
        <source>%1 cells marked as problems will be saved as something else.</source>
        <translation>Ячейки, отмеченные как проблемные (%1), будут сохранены иначе.</translation>
    </message>
    <message>
        <source>Row %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more row(s).</source>
        <translation>
            <numerusform>… и ещё %n строка.</numerusform>
            <numerusform>… и ещё %n строки.</numerusform>
            <numerusform>… и ещё %n строк.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The table was not saved: %n row(s) would not read back from the file.</source>
        <translation>
            <numerusform>Таблица не сохранена: %n строка не прочиталась бы из файла такой же.</numerusform>
            <numerusform>Таблица не сохранена: %n строки не прочитались бы из файла такими же.</numerusform>
            <numerusform>Таблица не сохранена: %n строк не прочитались бы из файла такими же.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Со&amp;хранить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Не сохранять</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Импортировать</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>Всё равно &amp;открыть</translation>
    </message>
    <message>
        <source>Save &amp;anyway</source>
        <translation>Всё &amp;равно сохранить</translation>
    </message>
    <message>
        <source>; Store in the file&apos;s form gives &quot;%1&quot;</source>
        <translation>; приведение к форме файла даёт «%1»</translation>
    </message>
    <message numerus="yes">
        <source>The programmer would find %n chip(s) twice.</source>
        <translation>
            <numerusform>Программатор найдёт %n микросхему дважды.</numerusform>
            <numerusform>Программатор найдёт %n микросхемы дважды.</numerusform>
            <numerusform>Программатор найдёт %n микросхем дважды.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n name(s) would be saved empty.</source>
        <translation>
            <numerusform>%n название будет сохранено пустым.</numerusform>
            <numerusform>%n названия будут сохранены пустыми.</numerusform>
            <numerusform>%n названий будут сохранены пустыми.</numerusform>
        </translation>
    </message>
    <message>
        <source>The table was not saved: its %L1 rows are more than the editor and chipdb read.</source>
        <translation>Таблица не сохранена: её %L1 строк — больше, чем читают редактор и chipdb.</translation>
    </message>
    <message>
        <source>Delete rows, or move some to a file of their own, and save again.</source>
        <translation>Удалите строки или перенесите часть в отдельный файл и сохраните снова.</translation>
    </message>
    <message numerus="yes">
        <source>%n conflict(s) of the merge are not resolved.</source>
        <translation>
            <numerusform>%n конфликт слияния не разрешён.</numerusform>
            <numerusform>%n конфликта слияния не разрешены.</numerusform>
            <numerusform>%n конфликтов слияния не разрешены.</numerusform>
        </translation>
    </message>
    <message>
        <source>Saving now tells git the file is resolved, with the texts the table shows for them. Resolve them in the Conflicts list, or keep the texts shown.</source>
        <translation>Сохранение сейчас сообщит git, что файл разрешён, с текстами, которые таблица показывает для них. Разрешите их в списке «Конфликты» или оставьте показанные тексты.</translation>
    </message>
    <message>
        <source>&amp;Keep the texts shown</source>
        <translation>&amp;Оставить показанные тексты</translation>
    </message>
</context>
<context>
    <name>FileIo</name>
    <message>
        <source>: the folder &quot;%1&quot; cannot be entered.</source>
        <translation>: в папку «%1» нельзя войти.</translation>
    </message>
    <message>
        <source>: the folder &quot;%1&quot; does not let a new file be made in it; a safe save writes the new file there before it replaces the old one.</source>
        <translation>: в папке «%1» нельзя создать новый файл; надёжное сохранение сначала записывает туда новый файл и лишь затем заменяет им старый.</translation>
    </message>
    <message>
        <source>: the folder &quot;%1&quot; does not exist.</source>
        <translation>: папки «%1» нет.</translation>
    </message>
    <message>
        <source> (%1 of %2 bytes were written).</source>
        <translation> (записано %1 байт из %2).</translation>
    </message>
    <message>
        <source>The file is larger than %L1 bytes, too large to read.</source>
        <translation>Файл больше %L1 байт — слишком велик для чтения.</translation>
    </message>
    <message>
        <source>It is a directory, not a file.</source>
        <translation>Это папка, а не файл.</translation>
    </message>
    <message>
        <source>The new file&apos;s permissions could not be set: %1</source>
        <translation>Не удалось задать права нового файла: %1</translation>
    </message>
    <message>
        <source>The new file could not be given the file&apos;s group &quot;%1&quot; (%2), so the file is left as it was; its group would lose the access it has.</source>
        <translation>Новому файлу не удалось дать группу файла «%1» (%2), поэтому файл оставлен как был: иначе его группа потеряла бы доступ к нему.</translation>
    </message>
    <message>
        <source>The new file could not be given the file&apos;s permissions (%1), so the file is left as it was.</source>
        <translation>Новому файлу не удалось дать права файла (%1), поэтому файл оставлен как был.</translation>
    </message>
    <message>
        <source>The file was written, but its folder could not be synced to the disk (%1): a power cut now may bring back the old file.</source>
        <translation>Файл записан, но его папку не удалось сбросить на диск (%1): при отключении питания сейчас может вернуться старый файл.</translation>
    </message>
    <message>
        <source>It is a symbolic link, which is not followed.</source>
        <translation>Это символическая ссылка, по которой не переходят.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
    <message>
        <source>It belongs to another user.</source>
        <translation>Он принадлежит другому пользователю.</translation>
    </message>
</context>
<context>
    <name>FileReader</name>
    <message>
        <source>The database holds more than %L1 records, more than the editor takes.</source>
        <translation>В базе больше %L1 записей — больше, чем принимает редактор.</translation>
    </message>
    <message>
        <source>The file is larger than %L1 MiB, more than the editor imports.</source>
        <translation>Файл больше %L1 МиБ — больше, чем импортирует редактор.</translation>
    </message>
    <message>
        <source>The table would hold more than %L1 rows, more than the editor takes.</source>
        <translation>В таблице было бы больше %L1 строк — больше, чем принимает редактор.</translation>
    </message>
    <message>
        <source>The file holds more than %L1 rows, more than the editor takes.</source>
        <translation>В файле больше %L1 строк — больше, чем принимает редактор.</translation>
    </message>
    <message>
        <source>The file is larger than %L1 MiB, more than the editor reads.</source>
        <translation>Файл больше %L1 МиБ — больше, чем читает редактор.</translation>
    </message>
    <message>
        <source>It is not a chip database either.</source>
        <translation>Это и не база микросхем.</translation>
    </message>
    <message>
        <source>It is not a chip database either: every database record holds zero bytes, and its first %1 bytes hold none.</source>
        <translation>Это и не база микросхем: в каждой записи базы есть нулевые байты, а в первых %1 байтах файла их нет.</translation>
    </message>
    <message>
        <source>It is a CSV file, not a chip database: line %1 holds the column labels.</source>
        <translation>Это файл CSV, а не база микросхем: в строке %1 — названия столбцов.</translation>
    </message>
    <message>
        <source>It reads as a chip database, not as a CSV file.</source>
        <translation>Он читается как база микросхем, а не как файл CSV.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Show only rows &amp;with:</source>
        <translation>Только строки, где &amp;есть:</translation>
    </message>
    <message>
        <source>Part name, JEDEC ID, manufacturer...</source>
        <translation>Название, JEDEC ID, производитель…</translation>
    </message>
    <message>
        <source>&amp;in</source>
        <translation>&amp;в</translation>
    </message>
    <message>
        <source>any column</source>
        <translation>любом столбце</translation>
    </message>
    <message>
        <source>Show every row (Escape)</source>
        <translation>Показать все строки (Escape)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Part name, JEDEC ID, manufacturer...</source>
        <translation>Название, JEDEC ID, производитель…</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Предыдущее совпадение (Shift+F3)</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Следующее совпадение (F3)</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Закрыть (Escape)</translation>
    </message>
    <message>
        <source>no match</source>
        <translation>нет совпадений</translation>
    </message>
    <message>
        <source>%L1 of %L2</source>
        <translation>%L1 из %L2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>&amp;Недавние файлы</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Со&amp;хранить</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Delete lines</source>
        <translation>&amp;Удалить строки</translation>
    </message>
    <message>
        <source>Delete selected lines</source>
        <translation>Удалить выделенные строки</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>&amp;Add line</source>
        <translation>&amp;Добавить строку</translation>
    </message>
    <message>
        <source>Add selected lines and duplicate data</source>
        <translation>Добавить копии выделенных строк</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Ins</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Переместить &amp;вверх</translation>
    </message>
    <message>
        <source>Move lines up</source>
        <translation>Переместить строки вверх</translation>
    </message>
    <message>
        <source>Ctrl+Up</source>
        <translation>Ctrl+Up</translation>
    </message>
    <message>
        <source>Move do&amp;wn</source>
        <translation>Переместить в&amp;низ</translation>
    </message>
    <message>
        <source>Move lines down</source>
        <translation>Переместить строки вниз</translation>
    </message>
    <message>
        <source>Ctrl+Down</source>
        <translation>Ctrl+Down</translation>
    </message>
    <message>
        <source>Export selected lines to CS&amp;V file</source>
        <translation>&amp;Экспорт выделенных строк в CSV-файл</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Export to &amp;CSV</source>
        <translation>&amp;Экспорт в CSV</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Import from CSV</source>
        <translation>&amp;Импорт из CSV</translation>
    </message>
    <message>
        <source>Ctrl+Shift+X</source>
        <translation>Ctrl+Shift+X</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>Start an empty chip table</source>
        <translation>Начать пустую таблицу микросхем</translation>
    </message>
    <message>
        <source>&amp;Insert empty row</source>
        <translation>Вставить &amp;пустую строку</translation>
    </message>
    <message>
        <source>Insert an empty row below the current row</source>
        <translation>Вставить пустую строку под текущей</translation>
    </message>
    <message>
        <source>Ctrl+Ins</source>
        <translation>Ctrl+Ins</translation>
    </message>
    <message>
        <source>&amp;Select rows</source>
        <translation>Выделить с&amp;троки</translation>
    </message>
    <message>
        <source>Select the rows of the selected cells</source>
        <translation>Выделить строки выделенных ячеек</translation>
    </message>
    <message>
        <source>Shift+Space</source>
        <translation>Shift+Space</translation>
    </message>
    <message>
        <source>Select co&amp;lumn</source>
        <translation>Выделить сто&amp;лбец</translation>
    </message>
    <message>
        <source>Select the columns of the selected cells</source>
        <translation>Выделить столбцы выделенных ячеек</translation>
    </message>
    <message>
        <source>Ctrl+Space</source>
        <translation>Ctrl+Space</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Сочетания клавиш</translation>
    </message>
    <message>
        <source>List every command that has a shortcut, with its keys</source>
        <translation>Список всех команд, у которых есть сочетание клавиш</translation>
    </message>
    <message>
        <source>&amp;About Chip Editor</source>
        <translation>&amp;О программе Chip Editor</translation>
    </message>
    <message>
        <source>The program&apos;s name, version, Qt version and licence</source>
        <translation>Название, версия программы, версия Qt и лицензия</translation>
    </message>
    <message>
        <source>Und&amp;o</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Повто&amp;рить</translation>
    </message>
    <message>
        <source>Copy the selected lines, or the selected cells, as tab-separated text</source>
        <translation>Копировать выделенные строки или ячейки как текст, разделённый табуляцией</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Найти далее</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Найти назад</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Current file: </source>
        <translation>Текущий файл: </translation>
    </message>
    <message>
        <source>Opening file</source>
        <translation>Открытие файла</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Сохранение файла</translation>
    </message>
    <message>
        <source>Not saved: </source>
        <translation>Не сохранено: </translation>
    </message>
    <message>
        <source>No string selected.</source>
        <translation>Не выбрано ни одной строки.</translation>
    </message>
    <message>
        <source>Delete lines</source>
        <translation>Удаление строк</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>Добавление строк</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Перемещение вверх</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Перемещение вниз</translation>
    </message>
    <message>
        <source>Insert empty row</source>
        <translation>Вставка пустой строки</translation>
    </message>
    <message>
        <source>Invalid CSV header file format.</source>
        <translation>Неверный формат заголовка CSV-файла.</translation>
    </message>
    <message>
        <source>Invalid CSV data file format.</source>
        <translation>Неверный формат данных CSV-файла.</translation>
    </message>
    <message>
        <source>Nothing was pasted.</source>
        <translation>Ничего не вставлено.</translation>
    </message>
    <message>
        <source>1 row</source>
        <translation>1 строка</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>строк: %1</translation>
    </message>
    <message>
        <source>1 problem</source>
        <translation>1 проблема</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>проблем: %1</translation>
    </message>
    <message>
        <source>Open a database before adding rows from a CSV file.</source>
        <translation>Сначала откройте базу, затем добавляйте строки из CSV-файла.</translation>
    </message>
    <message>
        <source>Undo the last change</source>
        <translation>Отменить последнее изменение</translation>
    </message>
    <message>
        <source>Redo the change last undone</source>
        <translation>Повторить последнее отменённое изменение</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Chip Editor %1&lt;/h3&gt;&lt;p&gt;Edits the chip database (.Dat) of a serial-flash and EEPROM device programmer, and trades its rows with spreadsheets through CSV files.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3.&lt;/p&gt;&lt;p&gt;Licence: GNU General Public License, version 3 or later.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Chip Editor %1&lt;/h3&gt;&lt;p&gt;Редактор базы микросхем (.Dat) программатора последовательной флеш-памяти и EEPROM; обменивается строками с электронными таблицами через CSV-файлы.&lt;/p&gt;&lt;p&gt;Собран с Qt %2, работает на Qt %3.&lt;/p&gt;&lt;p&gt;Лицензия: GNU General Public License версии 3 или более поздней.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Chip Editor</source>
        <translation>О программе Chip Editor</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Сочетание клавиш</translation>
    </message>
    <message>
        <source>Chip Editor</source>
        <translation>Chip Editor</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer exists.</source>
        <translation>Файла «%1» больше нет.</translation>
    </message>
    <message>
        <source>It was removed from the recent files.</source>
        <translation>Он убран из недавних файлов.</translation>
    </message>
    <message>
        <source>Data Images (*.Dat);;All files (*.*)</source>
        <translation>Образы данных (*.Dat);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Data Images (*.Dat *.csv);;All files (*.*)</source>
        <translation>Образы данных (*.Dat *.csv);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Com&amp;pare with...</source>
        <translation>Сра&amp;внить с…</translation>
    </message>
    <message>
        <source>List how the table differs from another database or CSV file</source>
        <translation>Показать, чем таблица отличается от другой базы или CSV-файла</translation>
    </message>
    <message>
        <source>&amp;Merge from...</source>
        <translation>О&amp;бъединить с…</translation>
    </message>
    <message>
        <source>Add the rows of another database or CSV file that the table lacks</source>
        <translation>Добавить строки другой базы или CSV-файла, которых нет в таблице</translation>
    </message>
    <message>
        <source>Compared with %1: %2</source>
        <translation>Сравнение с %1: %2</translation>
    </message>
    <message>
        <source>Nothing was merged.</source>
        <translation>Ничего не объединено.</translation>
    </message>
    <message>
        <source>1 row added</source>
        <translation>добавлена 1 строка</translation>
    </message>
    <message>
        <source>%1 rows added</source>
        <translation>добавлено строк: %1</translation>
    </message>
    <message>
        <source>1 changed row took the file&apos;s texts</source>
        <translation>1 изменённая строка взяла тексты файла</translation>
    </message>
    <message>
        <source>%1 changed rows took the file&apos;s texts</source>
        <translation>изменённые строки (%1) взяли тексты файла</translation>
    </message>
    <message>
        <source>%1, %2, %3 kept this table&apos;s</source>
        <translation>%1, %2, ещё %3 сохранили тексты этой таблицы</translation>
    </message>
    <message>
        <source>Nothing to merge from %1: %2.</source>
        <translation>Объединять с %1 нечего: %2.</translation>
    </message>
    <message>
        <source>Merge from %1</source>
        <translation>Объединение с %1</translation>
    </message>
    <message>
        <source>Merged from %1: %2.</source>
        <translation>Объединено с %1: %2.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>Найт&amp;и</translation>
    </message>
    <message>
        <source>&amp;Next problem</source>
        <translation>Следующая про&amp;блема</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
    <message>
        <source>Saved %1: 1 cell now shows the text that was written.</source>
        <translation>Сохранено в %1: 1 ячейка теперь показывает записанный текст.</translation>
    </message>
    <message>
        <source>Saved %1: %2 cells now show the text that was written.</source>
        <translation>Сохранено в %1: ячеек, теперь показывающих записанный текст: %2.</translation>
    </message>
    <message>
        <source>Open a chip database (%1) or start a new one (%2)</source>
        <translation>Откройте базу микросхем (%1) или начните новую (%2)</translation>
    </message>
    <message>
        <source>The table is empty: insert a row (%1), paste rows (%2) or import a CSV file (%3)</source>
        <translation>Таблица пуста: вставьте строку (%1), вставьте строки из буфера (%2) или импортируйте файл CSV (%3)</translation>
    </message>
    <message>
        <source>Go to the next cell marked as a problem</source>
        <translation>Перейти к следующей ячейке, отмеченной как проблема</translation>
    </message>
    <message>
        <source>Previous pro&amp;blem</source>
        <translation>Пр&amp;едыдущая проблема</translation>
    </message>
    <message>
        <source>Go to the previous cell marked as a problem</source>
        <translation>Перейти к предыдущей ячейке, отмеченной как проблема</translation>
    </message>
    <message>
        <source>Insert the chip rows on the clipboard below the current line, or write other text into the selected cells</source>
        <translation>Вставить строки микросхем из буфера обмена под текущей строкой или записать другой текст в выделенные ячейки</translation>
    </message>
    <message>
        <source>Store in the file&apos;s for&amp;m</source>
        <translation>Привести к форме &amp;файла</translation>
    </message>
    <message>
        <source>Store the marked cells of the selection, or of the whole table, in the form the file uses, as typing does</source>
        <translation>Привести отмеченные ячейки выделения или всей таблицы к форме файла, как при вводе</translation>
    </message>
    <message>
        <source>Paste into cells</source>
        <translation>Вставка в ячейки</translation>
    </message>
    <message>
        <source>Pasted into 1 cell, %1 changed</source>
        <translation>Вставлено в 1 ячейку, изменено: %1</translation>
    </message>
    <message>
        <source>Pasted into %1 cells, %2 changed</source>
        <translation>Вставлено в ячейки: %1, изменено: %2</translation>
    </message>
    <message>
        <source>Store in the file&apos;s form</source>
        <translation>Приведение к форме файла</translation>
    </message>
    <message>
        <source>Stored %1 of %2 marked cells in the file&apos;s form; %3 stay marked</source>
        <translation>К форме файла приведено отмеченных ячеек: %1 из %2; остаются отмеченными: %3</translation>
    </message>
    <message>
        <source>Sor&amp;t rows...</source>
        <translation>&amp;Сортировать строки…</translation>
    </message>
    <message>
        <source>Put the rows in the order of one column, then of another</source>
        <translation>Упорядочить строки по одному столбцу, затем по другому</translation>
    </message>
    <message>
        <source>%1, descending</source>
        <translation>%1, по убыванию</translation>
    </message>
    <message>
        <source>%1, ascending</source>
        <translation>%1, по возрастанию</translation>
    </message>
    <message>
        <source>%1, then %2</source>
        <translation>%1, затем %2</translation>
    </message>
    <message>
        <source>The rows are in that order already: %1</source>
        <translation>Строки уже в этом порядке: %1</translation>
    </message>
    <message>
        <source>Sort rows</source>
        <translation>Сортировка строк</translation>
    </message>
    <message>
        <source>Sorted %1 rows by %2</source>
        <translation>Строки (%1) отсортированы: %2</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation>&amp;Заменить…</translation>
    </message>
    <message>
        <source>Replace a text in one column or all, in part or as the whole cell</source>
        <translation>Заменить текст в одном столбце или во всех, частью или целой ячейкой</translation>
    </message>
    <message>
        <source>No cell matches &quot;%1&quot;</source>
        <translation>Ни одна ячейка не подходит под «%1»</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Заменить все</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Замена</translation>
    </message>
    <message>
        <source>Replaced in 1 cell</source>
        <translation>Заменено в 1 ячейке</translation>
    </message>
    <message>
        <source>Replaced in %1 cells</source>
        <translation>Заменено в ячейках: %1</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Edit the current cell</source>
        <translation>Изменить текущую ячейку</translation>
    </message>
    <message>
        <source>Store the edited text and edit the next cell</source>
        <translation>Сохранить введённый текст и перейти к следующей ячейке</translation>
    </message>
    <message>
        <source>Store the edited text</source>
        <translation>Сохранить введённый текст</translation>
    </message>
    <message>
        <source>Leave the cell as it was</source>
        <translation>Оставить ячейку как была</translation>
    </message>
    <message>
        <source>Open the list of a Type, Block size, EEPROM pages or VCC cell</source>
        <translation>Открыть список ячейки «Тип», «Размер блока», «Страницы EEPROM» или «VCC»</translation>
    </message>
    <message>
        <source>Select every cell</source>
        <translation>Выделить все ячейки</translation>
    </message>
    <message>
        <source>Find bar</source>
        <translation>Панель поиска</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Следующее совпадение</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Предыдущее совпадение</translation>
    </message>
    <message>
        <source>Close the bar</source>
        <translation>Закрыть панель</translation>
    </message>
    <message>
        <source>Replace bar</source>
        <translation>Панель замены</translation>
    </message>
    <message>
        <source>Replace in the current cell and go to the next match</source>
        <translation>Заменить в текущей ячейке и перейти к следующему совпадению</translation>
    </message>
    <message>
        <source>Ne&amp;xt hint</source>
        <translation>Следу&amp;ющая подсказка</translation>
    </message>
    <message>
        <source>Go to the next code unlike those of every other row of its type</source>
        <translation>Перейти к следующему коду, не похожему на коды всех остальных строк того же типа</translation>
    </message>
    <message>
        <source>Previous hint</source>
        <translation>Предыдущая подсказка</translation>
    </message>
    <message>
        <source>Go to the previous code unlike those of every other row of its type</source>
        <translation>Перейти к предыдущему коду, не похожему на коды всех остальных строк того же типа</translation>
    </message>
    <message>
        <source>No hints: every code is like those of the other rows of its type</source>
        <translation>Подсказок нет: каждый код такой же, как у остальных строк того же типа</translation>
    </message>
    <message>
        <source>New c&amp;hip...</source>
        <translation>Нова&amp;я микросхема…</translation>
    </message>
    <message>
        <source>Add a chip from its datasheet through a form that takes its codes from the rows of its type</source>
        <translation>Добавить микросхему по её документации через форму, которая берёт коды из строк того же типа</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>New chip</source>
        <translation>Новая микросхема</translation>
    </message>
    <message>
        <source>New chip %1</source>
        <translation>Новая микросхема %1</translation>
    </message>
    <message>
        <source>%1: added as row %2</source>
        <translation>%1: добавлена строкой %2</translation>
    </message>
    <message>
        <source>Select whole rows to delete them (click the row numbers).</source>
        <translation>Чтобы удалить строки, выделите их целиком (щёлкните по номерам строк).</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Сравнить с</translation>
    </message>
    <message>
        <source>Merge from</source>
        <translation>Объединить с</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*.*)</source>
        <translation>Файлы CSV (*.csv);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Chip table</source>
        <translation>Таблица микросхем</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Экспорт в CSV</translation>
    </message>
    <message>
        <source>Import from CSV</source>
        <translation>Импорт из CSV</translation>
    </message>
    <message>
        <source>Chan&amp;ges since the file</source>
        <translation>Из&amp;менения относительно файла</translation>
    </message>
    <message>
        <source>List what Save would change: the table against its own file as it is on disk</source>
        <translation>Показать, что изменит сохранение: таблицу рядом с её файлом на диске</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Only in %1: a merge puts it after row %2.</source>
        <translation>Есть только в %1: объединение поставит её после строки %2.</translation>
    </message>
    <message>
        <source>Only in %1: a merge puts it at the end.</source>
        <translation>Есть только в %1: объединение поставит её в конец.</translation>
    </message>
    <message>
        <source>Exported 1 row to %1</source>
        <translation>Экспортирована 1 строка в %1</translation>
    </message>
    <message>
        <source>Exported %1 rows to %2</source>
        <translation>Экспортировано строк в %2: %1</translation>
    </message>
    <message>
        <source>Imported no rows from %1</source>
        <translation>Из %1 не импортировано ни одной строки</translation>
    </message>
    <message>
        <source>Imported 1 row from %1</source>
        <translation>Из %1 импортирована 1 строка</translation>
    </message>
    <message>
        <source>Imported %1 rows from %2</source>
        <translation>Из %2 импортировано строк: %1</translation>
    </message>
    <message>
        <source>Und&amp;o %1</source>
        <translation>&amp;Отменить: %1</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Отменить: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>Повто&amp;рить: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторить: %1</translation>
    </message>
    <message>
        <source>Show onl&amp;y rows with...</source>
        <translation>Только строки с тексто&amp;м…</translation>
    </message>
    <message>
        <source>Show only the rows that contain a text, in any column or in one</source>
        <translation>Показать только строки, содержащие текст, в любом столбце или в одном</translation>
    </message>
    <message>
        <source>Take the %1 codes</source>
        <translation>Коды типа %1</translation>
    </message>
    <message>
        <source>Row %1 took the codes of the %2 rows</source>
        <translation>Строка %1 взяла коды строк %2</translation>
    </message>
    <message>
        <source>Showing %1 of %2 rows</source>
        <translation>Показано %1 из %2 строк</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>Row %1 holds a text that a spreadsheet takes for a formula.</source>
        <translation>В строке %1 есть текст, который электронная таблица примет за формулу.</translation>
    </message>
    <message>
        <source>Rows %1 hold texts that a spreadsheet takes for formulas.</source>
        <translation>В строках %1 есть тексты, которые электронная таблица примет за формулы.</translation>
    </message>
    <message>
        <source>A text that begins with =, or with +, - or @ and a letter or a parenthesis, is computed or run (a link, a web request) by a spreadsheet that opens the file, instead of shown. The file holds the texts as they are, so that it reads back as the table.</source>
        <translation>Текст, который начинается с =, или с +, - или @ и буквы или скобки, электронная таблица при открытии файла вычисляет или выполняет (ссылка, веб-запрос), а не показывает. Файл хранит тексты как есть, чтобы читаться обратно той же таблицей.</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge from %1</source>
        <translation>Объединение с %1</translation>
    </message>
    <message>
        <source>1 row of this table is also in %1 with other texts.</source>
        <translation>1 строка этой таблицы есть и в %1, но с другими текстами.</translation>
    </message>
    <message>
        <source>%1 rows of this table are also in %2 with other texts.</source>
        <translation>Строки этой таблицы (%1) есть и в %2, но с другими текстами.</translation>
    </message>
    <message>
        <source>Tick for each row the version to keep.</source>
        <translation>Отметьте для каждой строки, какой вариант оставить.</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>This table</source>
        <translation>Эта таблица</translation>
    </message>
    <message>
        <source>Row %1 (%2 in the file)</source>
        <translation>Строка %1 (%2 в файле)</translation>
    </message>
    <message>
        <source>Keep this version</source>
        <translation>Оставить этот вариант</translation>
    </message>
    <message>
        <source>Take this version</source>
        <translation>Взять этот вариант</translation>
    </message>
    <message>
        <source>Keep all of this table</source>
        <translation>Оставить всё из этой таблицы</translation>
    </message>
    <message>
        <source>Take all of the file</source>
        <translation>Взять всё из файла</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Объединить</translation>
    </message>
</context>
<context>
    <name>MergeQuestions</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>1 of the %1 rows has a key that the table already holds.</source>
        <translation>У 1 из %1 строк ключ уже есть в таблице.</translation>
    </message>
    <message>
        <source>%1 of the %2 rows have keys that the table already holds.</source>
        <translation>У %1 из %2 строк ключи уже есть в таблице.</translation>
    </message>
    <message>
        <source>A row&apos;s key is its Type, Manufacture and IC Name. Append anyway adds every row, so the table holds those keys twice; Update gives the table&apos;s rows of those keys the new texts and appends the rest.</source>
        <translation>Ключ строки — её Тип, Производитель и Название. «Всё равно добавить» добавляет все строки, и эти ключи будут в таблице дважды; «Обновить» даёт строкам таблицы с этими ключами новые тексты и добавляет остальные.</translation>
    </message>
    <message>
        <source>&amp;Append anyway</source>
        <translation>Всё равно &amp;добавить</translation>
    </message>
    <message>
        <source>&amp;Update those rows and append the rest</source>
        <translation>&amp;Обновить эти строки и добавить остальные</translation>
    </message>
    <message>
        <source>%1 updated (%2 with other texts), %3 added</source>
        <translation>обновлено — %1 (с другими текстами: %2), добавлено — %3</translation>
    </message>
    <message>
        <source>1 row</source>
        <translation>1 строка</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>строк: %1</translation>
    </message>
    <message>
        <source>Row %1, %2: &quot;%3&quot;: %4</source>
        <translation>Строка %1, %2: «%3»: %4</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>… и ещё %1</translation>
    </message>
    <message>
        <source>1 cell from %1 is not in its column&apos;s form.</source>
        <translation>1 ячейка из %1 не в форме своего столбца.</translation>
    </message>
    <message>
        <source>%1 cells from %2 are not in their column&apos;s form.</source>
        <translation>Ячеек из %2 не в форме своих столбцов: %1.</translation>
    </message>
    <message>
        <source>They are marked in the table; Save writes them as the file can hold them only after asking.</source>
        <translation>В таблице они будут отмечены; Сохранить запишет их так, как их может хранить файл, только после вопроса.</translation>
    </message>
    <message>
        <source>&amp;Merge anyway</source>
        <translation>Всё равно &amp;объединить</translation>
    </message>
</context>
<context>
    <name>MergeTool</name>
    <message>
        <source>base</source>
        <translation>основа</translation>
    </message>
    <message>
        <source>ours</source>
        <translation>наша</translation>
    </message>
    <message>
        <source>theirs</source>
        <translation>их</translation>
    </message>
    <message>
        <source>typed</source>
        <translation>введено</translation>
    </message>
    <message>
        <source>Resolve conflict: %1</source>
        <translation>Разрешить конфликт: %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Cannot merge: %1 cannot be read.</source>
        <translation>Слияние невозможно: не удаётся прочитать %1.</translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <translation>Слияние в %1</translation>
    </message>
    <message>
        <source> (resolved: typed &quot;%1&quot;)</source>
        <translation> (разрешён: введено «%1»)</translation>
    </message>
    <message>
        <source> (resolved: %1)</source>
        <translation> (разрешён: %1)</translation>
    </message>
    <message>
        <source>%1 of %2 conflicts left. Save writes %3.</source>
        <translation>Осталось конфликтов: %1 из %2. Сохранение записывает %3.</translation>
    </message>
    <message>
        <source>Cannot merge: %1 is a CSV file, and Save writes a chip database.</source>
        <translation>Слияние невозможно: %1 — CSV-файл, а сохранение записывает базу микросхем.</translation>
    </message>
    <message>
        <source>chipdb merge3 merges CSV files, and writes CSV.</source>
        <translation>chipdb merge3 сливает файлы CSV и записывает CSV.</translation>
    </message>
    <message>
        <source>Cannot merge: the merged table would hold %L1 rows.</source>
        <translation>Слияние невозможно: в итоговой таблице было бы %L1 строк.</translation>
    </message>
    <message>
        <source>chipdb merge3 says the same and writes nothing.</source>
        <translation>chipdb merge3 говорит то же и ничего не записывает.</translation>
    </message>
    <message>
        <source>Saved %1. Close the window to return to git.</source>
        <translation>Файл %1 сохранён. Закройте окно, чтобы вернуться в git.</translation>
    </message>
</context>
<context>
    <name>NewChipDialog</name>
    <message>
        <source>Row</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Model row for the codes</source>
        <translation>Строка-образец для кодов</translation>
    </message>
    <message>
        <source>Manufacture, IC Name, a code...</source>
        <translation>Производитель, название, код…</translation>
    </message>
    <message>
        <source>The rows of %1: the new chip takes the codes of the one picked.</source>
        <translation>Строки %1: новая микросхема возьмёт коды выбранной.</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>&amp;Показать только:</translation>
    </message>
    <message>
        <source>New chip</source>
        <translation>Новая микросхема</translation>
    </message>
    <message>
        <source>Chip</source>
        <translation>Микросхема</translation>
    </message>
    <message>
        <source>Codes for the programmer</source>
        <translation>Коды для программатора</translation>
    </message>
    <message>
        <source>&amp;Other model row...</source>
        <translation>&amp;Другая строка-образец…</translation>
    </message>
    <message>
        <source>Take the codes of another row of this type</source>
        <translation>Взять коды другой строки этого типа</translation>
    </message>
    <message>
        <source>Already there?</source>
        <translation>Уже есть в таблице?</translation>
    </message>
    <message>
        <source>Rows of the same Type, Manufacture and IC Name:</source>
        <translation>Строки с теми же типом, производителем и названием:</translation>
    </message>
    <message>
        <source>Rows of the same JEDEC ID (several parts may share one):</source>
        <translation>Строки с тем же JEDEC ID (он бывает общим у нескольких микросхем):</translation>
    </message>
    <message>
        <source>OK puts the new chip below row %1.</source>
        <translation>OK вставит новую микросхему под строкой %1.</translation>
    </message>
    <message>
        <source>OK puts the new chip at the end of the table.</source>
        <translation>OK вставит новую микросхему в конец таблицы.</translation>
    </message>
    <message>
        <source>Pick a Type: the table&apos;s rows of that type give the codes.</source>
        <translation>Выберите тип: коды дадут строки таблицы этого типа.</translation>
    </message>
    <message>
        <source>No %1 row in the table: the codes stay empty.</source>
        <translation>В таблице нет строк %1: коды остаются пустыми.</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(без названия)</translation>
    </message>
    <message>
        <source>Codes as in %1, row %2, the same in every %3 row</source>
        <translation>Коды как у %1, строка %2; они одинаковы во всех строках %3</translation>
    </message>
    <message>
        <source>Codes as in %1, row %2</source>
        <translation>Коды как у %1, строка %2</translation>
    </message>
    <message>
        <source>The JEDEC ID&apos;s maker code %1 is:</source>
        <translation>Код производителя %1 в JEDEC ID — это:</translation>
    </message>
    <message>
        <source>Take %1 as the Manufacture</source>
        <translation>Взять %1 как производителя</translation>
    </message>
    <message>
        <source>The JEDEC ID&apos;s capacity byte says %1</source>
        <translation>Байт ёмкости в JEDEC ID означает %1</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>Взять %1</translation>
    </message>
    <message>
        <source>Row %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
    <message>
        <source>Go to row</source>
        <translation>Перейти к строке</translation>
    </message>
    <message>
        <source>Show row %1 in the table</source>
        <translation>Показать строку %1 в таблице</translation>
    </message>
    <message>
        <source>...and %1 more</source>
        <translation>…и ещё %1</translation>
    </message>
    <message>
        <source>None: no row holds this chip.</source>
        <translation>Нет: такой микросхемы в таблице нет.</translation>
    </message>
    <message>
        <source>None: no row has this JEDEC ID.</source>
        <translation>Нет: ни у одной строки нет такого JEDEC ID.</translation>
    </message>
    <message>
        <source>Marked: %1</source>
        <translation>Отмечено: %1</translation>
    </message>
    <message>
        <source>The table holds this chip already: %1.</source>
        <translation>Эта микросхема уже есть в таблице: %1.</translation>
    </message>
    <message>
        <source>A second row of the same Type, Manufacture and IC Name is marked as a problem. Add it all the same?</source>
        <translation>Вторая строка с теми же типом, производителем и названием отмечается как проблема. Всё равно добавить?</translation>
    </message>
    <message>
        <source>&amp;Add it again</source>
        <translation>&amp;Добавить ещё раз</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Edit %1</source>
        <translation>Изменение: %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>%1 was changed on disk since you opened it.</source>
        <translation>%1 изменён на диске с тех пор, как вы его открыли.</translation>
    </message>
    <message>
        <source>Saving over it replaces what the other program wrote.</source>
        <translation>Сохранение поверх заменит то, что записала другая программа.</translation>
    </message>
    <message>
        <source>&amp;Save over it</source>
        <translation>&amp;Сохранить поверх</translation>
    </message>
    <message>
        <source>C&amp;ompare first</source>
        <translation>Сначала с&amp;равнить</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Перезагрузка</translation>
    </message>
    <message>
        <source>Reload %1 from the disk?</source>
        <translation>Перезагрузить %1 с диска?</translation>
    </message>
    <message>
        <source>The table&apos;s unsaved changes are replaced by the file; Undo brings them back.</source>
        <translation>Несохранённые изменения таблицы заменятся файлом; «Отменить» вернёт их.</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перезагрузить</translation>
    </message>
</context>
<context>
    <name>RecentFilesMenu</name>
    <message>
        <source>&amp;Clear list</source>
        <translation>&amp;Очистить список</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>It is not a recovery copy of this version.</source>
        <translation>Это не копия для восстановления этой версии.</translation>
    </message>
    <message>
        <source>The recovery copy is damaged.</source>
        <translation>Копия для восстановления повреждена.</translation>
    </message>
    <message>
        <source>The recovery copy ends early or is damaged.</source>
        <translation>Копия для восстановления обрывается или повреждена.</translation>
    </message>
    <message>
        <source>The recovery copy is damaged: the time of its last change is not valid.</source>
        <translation>Копия для восстановления повреждена: время её последнего изменения недействительно.</translation>
    </message>
</context>
<context>
    <name>RecoveryFolder</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be made.</source>
        <translation>Не удаётся создать папку «%1».</translation>
    </message>
    <message>
        <source>No lock can be made in the folder &quot;%1&quot;.</source>
        <translation>Не удаётся создать блокировку в папке «%1».</translation>
    </message>
    <message>
        <source>The recovery folder &quot;%1&quot; cannot be made private (%2): other users may see its files, though not what the copies hold.</source>
        <translation>Папку для восстановления «%1» не удаётся сделать закрытой (%2): другие пользователи могут видеть её файлы, но не содержимое копий.</translation>
    </message>
    <message>
        <source>The recovery folder &quot;%1&quot; belongs to another user: other users may see its files, though not what the copies hold.</source>
        <translation>Папка для восстановления «%1» принадлежит другому пользователю: другие пользователи могут видеть её файлы, но не содержимое копий.</translation>
    </message>
</context>
<context>
    <name>RecoveryKeeper</name>
    <message>
        <source>A table of no file</source>
        <translation>Таблица без файла</translation>
    </message>
    <message>
        <source>Recover unsaved changes</source>
        <translation>Восстановление несохранённых изменений</translation>
    </message>
    <message>
        <source>%1 has unsaved changes from an editor that did not end cleanly.</source>
        <translation>В %1 есть несохранённые изменения редактора, который завершился аварийно.</translation>
    </message>
    <message numerus="yes">
        <source>Last changed %1. %n row(s).</source>
        <translation>
            <numerusform>Последнее изменение: %1. %n строка.</numerusform>
            <numerusform>Последнее изменение: %1. %n строки.</numerusform>
            <numerusform>Последнее изменение: %1. %n строк.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Позже</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The copy was not recovered: its %L1 rows are more than the editor and chipdb read.</source>
        <translation>Копия не восстановлена: её %L1 строк — больше, чем читают редактор и chipdb.</translation>
    </message>
    <message>
        <source>It is kept in %1.</source>
        <translation>Она сохранена в %1.</translation>
    </message>
</context>
<context>
    <name>ReplaceBar</name>
    <message>
        <source>F&amp;ind:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Заменить &amp;на:</translation>
    </message>
    <message>
        <source>In every column</source>
        <translation>Во всех столбцах</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>В столбце «%1»</translation>
    </message>
    <message>
        <source>W&amp;hole cell</source>
        <translation>&amp;Целая ячейка</translation>
    </message>
    <message>
        <source>Match c&amp;ase</source>
        <translation>&amp;Учитывать регистр</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>За&amp;менить</translation>
    </message>
    <message>
        <source>Replace in the current cell when it matches, then go to the next match (Enter)</source>
        <translation>Заменить в текущей ячейке, если она подходит, и перейти к следующей (Enter)</translation>
    </message>
    <message>
        <source>Replace a&amp;ll</source>
        <translation>Заменить &amp;все</translation>
    </message>
    <message>
        <source>Replace in every matching cell, as one step (Ctrl+Enter)</source>
        <translation>Заменить во всех подходящих ячейках одним шагом (Ctrl+Enter)</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Закрыть (Escape)</translation>
    </message>
</context>
<context>
    <name>SortDialog</name>
    <message>
        <source>Sort rows</source>
        <translation>Сортировка строк</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>По возрастанию</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>По убыванию</translation>
    </message>
    <message>
        <source>Sort &amp;by:</source>
        <translation>Сортировать &amp;по:</translation>
    </message>
    <message>
        <source>&amp;Then by:</source>
        <translation>&amp;Затем по:</translation>
    </message>
    <message>
        <source>The rows&apos; order is the record order of the saved file. Rows equal in both columns keep their order.</source>
        <translation>Порядок строк — это порядок записей в сохранённом файле. Строки, равные в обоих столбцах, сохраняют свой порядок.</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Сортировать</translation>
    </message>
</context>
<context>
    <name>TypeCodesOffer</name>
    <message>
        <source>&amp;Take the codes</source>
        <translation>&amp;Взять коды</translation>
    </message>
    <message>
        <source>Keep the codes as they are</source>
        <translation>Оставить коды как есть</translation>
    </message>
    <message>
        <source>%1: %2 to %3</source>
        <translation>%1: %2 на %3</translation>
    </message>
    <message>
        <source>Row %1 is now %2: take the codes every other %2 row has?</source>
        <translation>Строка %1 теперь %2: взять коды, которые есть у всех остальных строк %2?</translation>
    </message>
    <message>
        <source>Row %1 is now %2: take the codes of %3, row %4?</source>
        <translation>Строка %1 теперь %2: взять коды %3, строка %4?</translation>
    </message>
</context>
<context>
    <name>WriteCheck</name>
    <message>
        <source>%1 would be written as %2</source>
        <translation>%1 будет записано как %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>строке %1</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>строке %1</translation>
    </message>
</context>
<context>
    <name>chComboDelegate</name>
    <message>
        <source>%1: %2 stored as %3</source>
        <translation>%1: %2 сохранено как %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; kept as typed and marked: %3</source>
        <translation>%1: «%2» сохранено как введено и отмечено: %3</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Editor for the chip database (.Dat) of a device programmer.</source>
        <translation>Редактор базы микросхем (.Dat) программатора.</translation>
    </message>
    <message>
        <source>Merges BASE LOCAL REMOTE MERGED, the four files git mergetool names: opens the three-way merge as a table of MERGED, to resolve its conflicts and save; the exit status is 0 once it was saved.</source>
        <translation>Сливает BASE LOCAL REMOTE MERGED, четыре файла, которые называет git mergetool: открывает трёхстороннее слияние как таблицу MERGED, чтобы разрешить конфликты и сохранить; код возврата 0, когда слияние сохранено.</translation>
    </message>
    <message>
        <source>--merge takes four files: BASE LOCAL REMOTE MERGED</source>
        <translation>--merge принимает четыре файла: BASE LOCAL REMOTE MERGED</translation>
    </message>
    <message>
        <source>A database (.Dat) to open, or a CSV file, whose rows then make a table of no file.</source>
        <translation>База (.Dat), которую нужно открыть, или CSV-файл, строки которого станут таблицей без файла.</translation>
    </message>
</context>
</TS>
