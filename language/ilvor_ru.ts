<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
    <context>
        <name>ChartWords</name>
        <message numerus="yes">
            <source>Шаг %1, %n секунд от начала.</source>
            <translation>
                <numerusform>Шаг %1, %n секунда от начала.</numerusform>
                <numerusform>Шаг %1, %n секунды от начала.</numerusform>
                <numerusform>Шаг %1, %n секунд от начала.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Шкала УПП от %1 до %2, шкала времени %n минут.</source>
            <translation>
                <numerusform>Шкала УПП от %1 до %2, шкала времени %n минута.</numerusform>
                <numerusform>Шкала УПП от %1 до %2, шкала времени %n минуты.</numerusform>
                <numerusform>Шкала УПП от %1 до %2, шкала времени %n минут.</numerusform>
            </translation>
        </message>
    </context>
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
