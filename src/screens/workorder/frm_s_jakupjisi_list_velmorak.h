#pragma once
// The work-order screen, the terminal's home screen. It is loaded once by
// the start-up and stays loaded for the whole run.

#include <QWidget>

class QLabel;

class frm_S_jakupjisi_list_Velmorak : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list_Velmorak(QWidget *parent = nullptr);

    // The program-wide instance: created (loaded) on first use.
    static frm_S_jakupjisi_list_Velmorak *instance();
    static bool isLoaded();
    // Deletes the instance (the screen unloads itself).
    static void unload();

    QLabel *lblWC_name = nullptr;   // title bar text

private:
    void Form_Load();
};
