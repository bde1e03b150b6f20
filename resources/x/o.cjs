/* Quorrelin light skin: soft grey-blue surfaces, slate text, one teal accent.
   Fonts stay as the window sets them; every widget sits at a fixed place, so nothing here
   adds height (buttons are 27 px high, options 17 px). */

QWidget#Form1 {
    background-color: #F2F5F8;
    color: #24313F;
}

QGroupBox {
    background-color: #F8FAFC;
    border: 1px solid #C6D0DB;
    border-radius: 5px;
    margin-top: 7px;
    color: #24313F;
}

QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 9px;
    padding: 0px 4px;
    color: #3C5874;
    background-color: #F2F5F8;
}

QPushButton {
    color: #24313F;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FFFFFF, stop: 1 #E5EBF1);
    border: 1px solid #A8B6C5;
    border-radius: 4px;
    padding: 0px 8px;
}

QPushButton:focus {
    border: 1px solid #3A8F89;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FFFFFF, stop: 1 #E2EEED);
}

QPushButton:hover {
    border-color: #5CA7A1;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FBFEFE, stop: 1 #D9EEEC);
}

QPushButton:pressed {
    border-color: #2F7C77;
    background-color: #C9E3E0;
    padding-top: 1px;
}

QPushButton:disabled {
    color: #8A97A5;
    border-color: #CAD3DC;
    background-color: #EDF1F4;
}

QLineEdit {
    color: #24313F;
    background-color: #FFFFFF;
    border: 1px solid #B3C0CE;
    border-radius: 3px;
    padding: 0px 4px;
    selection-color: #1D2A36;
    selection-background-color: #BFE1DD;
}

QLineEdit:hover {
    border-color: #8FA3B7;
}

QLineEdit:focus {
    border-color: #3A8F89;
}

QLineEdit:disabled {
    color: #8A97A5;
    background-color: #EEF1F4;
}

QTableView {
    color: #24313F;
    background-color: #FFFFFF;
    alternate-background-color: #F5F8FA;
    border: 1px solid #B3C0CE;
    border-radius: 3px;
    selection-color: #1D2A36;
    selection-background-color: #CBE6E3;
}

QTableView:focus {
    border-color: #5CA7A1;
}

QTableView::item:hover {
    background-color: #EBF5F4;
}

QTableView::item:selected {
    color: #1D2A36;
    background-color: #CBE6E3;
}

QHeaderView::section {
    color: #33485D;
    background-color: #E8EDF2;
    border: none;
    border-right: 1px solid #CBD4DE;
    border-bottom: 1px solid #B3C0CE;
    padding: 1px 5px;
}

QRadioButton,
QCheckBox {
    color: #24313F;
    background-color: #F8FAFC;
    spacing: 5px;
}

QRadioButton:hover,
QCheckBox:hover {
    color: #2F7C77;
}

QRadioButton:disabled,
QCheckBox:disabled {
    color: #8A97A5;
}
