<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>TReadingsTableModel</name>
    <message numerus="yes">
        <source>«%1» — длиннее %n знаков: значение УПП набирается как в поле «Значение УПП».</source>
        <translation>
            <numerusform>«%1» — длиннее %n знака: значение УПП набирается как в поле «Значение УПП».</numerusform>
            <numerusform>«%1» — длиннее %n знаков: значение УПП набирается как в поле «Значение УПП».</numerusform>
            <numerusform>«%1» — длиннее %n знаков: значение УПП набирается как в поле «Значение УПП».</numerusform>
        </translation>
    </message>
</context>
</TS>
